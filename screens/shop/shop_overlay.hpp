// The "shop" overlay: three rewards taken for free by watching a rewarded video. The shop
// grants nothing itself; it names the reward in `adbonus` and starts the video, and the
// advertising set-up grants it once the video has been watched to its end.
#pragma once
#include "app/game.hpp"
#include "platform/scenes/scene.hpp"
#include "screens/shop/shop_offers.hpp"

#include <array>

namespace fg {

class ShopOverlay final : public Scene {
public:
    // Runs at every opening: the records are reread and the offers made from the level.
    explicit ShopOverlay(Game& game);
    void create(Group& view) override;
    void show(Phase phase) override;
    void hide(Phase phase) override;
    void destroy() override;

private:
    void reload_boosts();
    void save_boosts();
    void on_free(const std::string& adbonus);
    void on_close();

    Game& m_game;
    std::array<ShopOffer, 3> m_offers;
};

} // namespace fg
