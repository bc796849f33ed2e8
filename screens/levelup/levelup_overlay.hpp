// The congratulation screen that the machine opens at each new level: the level on a
// turning sunburst, the level-up bonus already credited, whether payouts are multiplied
// yet, and the links for rating and sharing the game. It changes no stored state.
#pragma once
#include "app/game.hpp"
#include "platform/display/image.hpp"
#include "platform/display/text.hpp"
#include "platform/scenes/scene.hpp"
#include "platform/widgets/button.hpp"

#include <memory>

namespace fg {

class LevelUpOverlay final : public Scene {
public:
    explicit LevelUpOverlay(Game& game) : m_game(game) {}
    void create(Group& view) override;
    void show(Phase phase) override;
    void hide(Phase phase) override;
    void destroy() override;

private:
    void build_panel(Group& view);
    void build_numbers(Group& view);
    void build_texts(Group& view);
    void build_buttons(Group& view);
    std::shared_ptr<Button> share_button(Group& view, const std::string& id, const std::string& picture,
                                         const std::string& pressed, double y);
    // Without the platform's Twitter dialog the Facebook button stands alone, level with "Rate Us".
    void apply_twitter_availability();

    Game& m_game;
    std::shared_ptr<Image> m_sunburst;
    std::shared_ptr<Text> m_notice;
    std::shared_ptr<Button> m_twitter;
    std::shared_ptr<Button> m_facebook;
    FrameCallbacks::Handle m_turning;
};

} // namespace fg
