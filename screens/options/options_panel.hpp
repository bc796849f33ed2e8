// The options overlay's display: title, the three checkboxes, the share and rate rows, the
// account area and the information panel, with the driver's ids.
#pragma once
#include "app/game.hpp"
#include "platform/widgets/button.hpp"
#include "platform/widgets/checkbox.hpp"

#include <memory>

namespace fg {

struct OptionsPanel {
    std::shared_ptr<Checkbox> soundfx, gamemusic, notifications; // notifications: null on iOS
    std::shared_ptr<Button> fb, sms, email, rateus;               // rateus: null on iOS
    std::shared_ptr<Button> register_button, login, logout, info, infoclose, close;
    std::shared_ptr<Button> delete_account; // in the information panel
    std::shared_ptr<Text> loggedinas, username;
    std::shared_ptr<Group> infopanel;
};

OptionsPanel build_options_panel(Game& game, Group& view, bool ios);

} // namespace fg
