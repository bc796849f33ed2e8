// The achievements list: the 24 goals in a scrolling list under a fixed header band, each
// marked reached or not from the player record as it is stored at the opening.
#pragma once
#include "app/game.hpp"
#include "platform/display/image.hpp"
#include "platform/scenes/scene.hpp"
#include "platform/widgets/scroll_view.hpp"

#include <array>
#include <memory>

namespace fg {

class AchievementsOverlay final : public Scene {
public:
    // Each opening reads the record afresh from its document.
    explicit AchievementsOverlay(Game& game);
    void create(Group& view) override;
    void show(Phase phase) override;

private:
    struct Marks {
        std::shared_ptr<Image> reached;
        std::shared_ptr<Image> unreached;
    };
    void build_panel(Group& view);
    void build_rows();
    void build_row(int k);
    void build_header(Group& view);
    void build_close(Group& view);

    Game& m_game;
    std::shared_ptr<ScrollView> m_list;
    std::array<Marks, 24> m_marks;
};

} // namespace fg
