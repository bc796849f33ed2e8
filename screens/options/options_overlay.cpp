/*
 * Runs the options overlay: create() loads the settings, builds the panel, fills the account area
 * and wires the handlers. From then on the switches write to the shared stores and save at once,
 * while the other buttons call the online functions or open further overlays. The account area
 * mirrors the stored user and has to be set again after a change to it. show() notes the scene
 * beneath, which later decides the login overlay to open.
 */
#include "screens/options/options_overlay.hpp"

#include "app/stores/file_exists.hpp"
#include "online/accounts/delete_account.hpp"
#include "online/accounts/log_out.hpp"
#include "online/sharing/invitations.hpp"
#include "online/sharing/outward_links.hpp"
#include "screens/options/account_name.hpp"
#include "screens/reminders/reminders.hpp"

namespace fg {

// On iOS the panel is built without the notification switch and the Rate Us button, so wire()
// tests those two pointers before using them.
OptionsOverlay::OptionsOverlay(Game& game) : m_game(game), m_ios(game.engine.platform_name() == "iPhone OS") {}

void OptionsOverlay::create(Group& view)
{
    Stores& s = m_game.stores;
    s.load_gamesettings();
    // Without the file the user already held in the stores is kept, and set_account_area() works
    // from that.
    if (fileExists("user.json", s.documents_directory()))
        s.load_user();
    m_panel = build_options_panel(m_game, view, m_ios);
    set_account_area();
    m_panel.infopanel->visible = false;
    clear_stored_badge(m_game.engine);
    wire();
}

void OptionsOverlay::wire()
{
    Stores& s = m_game.stores;
    // Capturing `s` by reference binds to the stores object itself, not to the local name, so the
    // handler stays valid after wire() returns.
    m_panel.soundfx->on_change = [&s](bool on) {
        s.gamesettings.SoundFX = on;
        s.save_gamesettings();
    };
    m_panel.gamemusic->on_change = [&s](bool on) {
        s.gamesettings.GameMusic = on;
        s.save_gamesettings();
    };
    if (m_panel.notifications)
        m_panel.notifications->on_change = [this](bool on) { toggle_notifications(on); };
    m_panel.fb->on_release = [this] { share_on_facebook(m_game); };
    m_panel.sms->on_release = [this] { send_sms_invitation(m_game); };
    m_panel.email->on_release = [this] { send_email_invitation(m_game); };
    if (m_panel.rateus)
        m_panel.rateus->on_release = [this] { rate_us(m_game); };
    m_panel.register_button->on_release = [this] { open("register"); };
    m_panel.login->on_release = [this] { open_login(); };
    m_panel.logout->on_release = [this] { logout(); };
    m_panel.info->on_release = [this] { m_panel.infopanel->visible = true; };
    m_panel.infoclose->on_release = [this] { m_panel.infopanel->visible = false; };
    m_panel.delete_account->on_release = [this] { confirm_account_deletion(m_game); };
    m_panel.close->on_release = [this] { m_game.engine.scenes().hide_overlay(); };
}

void OptionsOverlay::show(Phase phase)
{
    if (phase != Phase::will)
        return;
    m_game.stores.load_gamesettings();
    m_beneath = m_game.engine.scenes().current_scene_name();
}

void OptionsOverlay::hide(Phase phase)
{
    if (phase == Phase::will)
        m_game.stores.save_gamesettings();
}

void OptionsOverlay::destroy() { m_game.stores.save_gamesettings(); }

void OptionsOverlay::set_account_area()
{
    const User& user = m_game.stores.user;
    const bool in = user.logged_in();
    for (Button* b : {m_panel.register_button.get(), m_panel.login.get()}) {
        b->visible = !in;
        b->set_enabled(!in);
    }
    m_panel.logout->visible = in;
    m_panel.logout->set_enabled(in);
    m_panel.delete_account->visible = in;
    m_panel.delete_account->set_enabled(in);
    m_panel.loggedinas->set_text(in ? "Logged in as," : "");
    // The name is dereferenced only when logged_in() holds, so that test must imply that a name is
    // present.
    m_panel.username->set_text(in ? account_name_shown(*user.name) : "");
}

void OptionsOverlay::logout()
{
    // Must come first, because set_account_area() reads the user that this call changes.
    log_out(m_game);
    set_account_area();
}

void OptionsOverlay::toggle_notifications(bool on)
{
    Stores& s = m_game.stores;
    Services& services = m_game.engine.services();
    s.gamesettings.Notifications = on;
    const std::string token = m_game.engine.key_file().get("device_token").value_or("");
    if (on) {
        services.notifications->register_device();
        // The token is captured by value because the answer can arrive after this function has
        // returned. The setting below is saved without waiting for it, so a failed registration
        // leaves the switch on.
        services.push->register_device(token, [&services, token](const PushAnswer& answer) {
            if (!answer.is_error && answer.status == 200)
                services.push->clear_badge(token);
        });
    } else {
        services.notifications->cancel_all();
        services.push->unregister(token);
    }
    s.save_gamesettings();
}

// A scene named "abc" beneath would give "loginabc"; the main menu alone uses the plain name.
// open() ignores a name that is not registered.
void OptionsOverlay::open_login() { open(m_beneath == "mainmenu" ? "login" : "login" + m_beneath); }

void OptionsOverlay::open(const std::string& overlay)
{
    if (m_game.engine.scenes().registered(overlay))
        m_game.engine.scenes().show_overlay(overlay);
}

} // namespace fg
