// The first scene until the real main menu takes its place: a backdrop, a turning emblem,
// a button that opens a panel with the zoom effect, an alert and a chime.
#pragma once
#include "app/game.hpp"
#include "platform/scenes/scene.hpp"

namespace fg {

class PlaceholderMenu final : public Scene {
public:
    explicit PlaceholderMenu(Game& game) : m_game(game) {}
    void create(Group& view) override;
    void show(Phase phase) override;
    void hide(Phase phase) override;

private:
    Game& m_game;
    std::shared_ptr<DisplayObject> m_emblem;
    FrameCallbacks::Handle m_turning;
};

// The panel the placeholder menu opens; its close button is "close".
class PlaceholderPanel final : public Scene {
public:
    explicit PlaceholderPanel(Game& game) : m_game(game) {}
    void create(Group& view) override;

private:
    Game& m_game;
};

} // namespace fg
