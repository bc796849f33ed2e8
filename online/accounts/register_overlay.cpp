/*
 * Runs the registration form: create() builds three fields and wires the buttons, and submit()
 * hands their values to sign_up(). The result reaches the message line in two ways: a password
 * mismatch is known at once from the return value, while the backend's outcome comes through the
 * callback. create() fills m_form, so it must have run before submit() or hide().
 */
#include "online/accounts/register_overlay.hpp"

#include "online/accounts/sign_up.hpp"

namespace fg {

RegisterOverlay::RegisterOverlay(Game& game) : m_game(game) { m_game.stores.load_playerscores(); }

void RegisterOverlay::create(Group& view)
{
    m_form = build_account_form(m_game, view, "Register",
                                {{"Username: ", "username", false},
                                 {"Password: ", "password", true},
                                 {"Re-Enter Password: ", "password2", true}});
    m_form.fields[0]->return_key = ReturnKey::next;
    m_form.go->on_release = [this] { submit(); };
    m_form.close->on_release = [this] { m_game.engine.scenes().hide_overlay(); };
}

void RegisterOverlay::show(Phase phase)
{
    if (phase != Phase::will)
        return;
    m_game.stores.load_playerscores();
    m_game.stores.load_user();
}

void RegisterOverlay::hide(Phase phase)
{
    if (phase != Phase::will)
        return;
    TextField::dismiss_keyboard();
    hide_message(*m_form.message);
}

void RegisterOverlay::submit()
{
    // Held weakly because the overlay may close before the answer; lock() then gives null and
    // nothing is shown.
    std::weak_ptr<Text> line = m_form.message;
    const SignUpSent sent = sign_up(m_game, m_form.fields[0]->value(), m_form.fields[1]->value(),
                                    m_form.fields[2]->value(), [line](bool registered) {
                                        if (auto message = line.lock())
                                            show_message(*message,
                                                         registered ? "Registration successful" : "Registration failed",
                                                         registered);
                                    });
    // Once a request is on its way, the message of an earlier attempt no longer applies.
    if (sent == SignUpSent::passwords_differ)
        show_message(*m_form.message, "Passwords must match", false);
    else
        hide_message(*m_form.message);
}

} // namespace fg
