// The options overlay: the sound and notification settings, the invitations, sharing and
// rating, the account buttons and the information panel.
#pragma once
#include "app/game.hpp"
#include "platform/scenes/scene.hpp"
#include "screens/options/options_panel.hpp"

#include <string>

namespace fg {

class OptionsOverlay final : public Scene {
public:
    explicit OptionsOverlay(Game& game);
    void create(Group& view) override;
    void show(Phase phase) override;
    void hide(Phase phase) override;
    void destroy() override;

private:
    void wire();
    void set_account_area();
    void logout();
    void toggle_notifications(bool on);
    void open_login();
    void open(const std::string& overlay);

    Game& m_game;
    OptionsPanel m_panel;
    bool m_ios;
    std::string m_beneath = "mainmenu";
};

} // namespace fg
