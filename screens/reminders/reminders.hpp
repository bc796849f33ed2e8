// The menu's side of the bonus reminders and push notifications: the reminder text of the
// run and the device token, both taken when the menu's code is loaded; a reminder at each
// collection; and registering for pushes, or cancelling every pending reminder, as the
// player's Notifications setting says.
#pragma once
#include "app/game.hpp"

#include <optional>
#include <string>

namespace fg {

class Reminders final {
public:
    explicit Reminders(Game& game) : m_game(game) {}
    // Once per run, with the menu's code: the push client, the stored token, the text.
    void load();
    // A bonus was collected with Notifications on.
    void schedule();
    // The menu was built (`built`) or is being shown: with Notifications on, register the
    // device (and when built, the token with the push service, clearing its badge on
    // success); with Notifications off, cancel every scheduled reminder.
    void register_or_cancel(bool built);
    const std::string& text() const { return m_text; }

private:
    void register_token();

    Game& m_game;
    std::string m_text;
    std::optional<std::string> m_device_token;
};

// Clears the push badge of the token stored in the key file, when there is one.
void clear_stored_badge(Engine& engine);

} // namespace fg
