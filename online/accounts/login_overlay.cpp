/*
 * Runs the log-in form: create() builds it and wires its buttons, submit() passes the typed name
 * and password to log_in(), and the result comes back to the message line. The widgets are reached
 * through m_form, so create() must have run before submit() or hide().
 */
#include "online/accounts/login_overlay.hpp"

#include "online/accounts/log_in.hpp"

namespace fg {

LoginOverlay::LoginOverlay(Game& game) : m_game(game) { m_game.stores.load_playerscores(); }

void LoginOverlay::create(Group& view)
{
    m_form = build_account_form(m_game, view, "Login", {{"Username: ", "username", false}, {"Password: ", "password", true}});
    m_form.fields[0]->return_key = ReturnKey::next;
    m_form.go->on_release = [this] { submit(); };
    m_form.close->on_release = [this] { m_game.engine.scenes().hide_overlay(); };
}

void LoginOverlay::show(Phase phase)
{
    if (phase != Phase::will)
        return;
    m_game.stores.load_playerscores();
    m_game.stores.load_user();
}

void LoginOverlay::hide(Phase phase)
{
    // Acting in one phase only keeps a single closing from saving the progress twice.
    if (phase != Phase::will)
        return;
    TextField::dismiss_keyboard();
    hide_message(*m_form.message);
    m_game.stores.save_playerscores();
}

void LoginOverlay::submit()
{
    // The answer may come after the overlay is gone; then there is no line to show it on.
    std::weak_ptr<Text> line = m_form.message;
    log_in(m_game, m_form.fields[0]->value(), m_form.fields[1]->value(), [line](bool logged_in) {
        if (auto message = line.lock())
            show_message(*message, logged_in ? "Login successful" : "Invalid Username/Password", logged_in);
    });
}

} // namespace fg
