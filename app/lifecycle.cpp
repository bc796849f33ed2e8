/*
 * Turns system events, key presses and push notifications into calls on the game's stores,
 * services and alerts. start() prepares the stores and the first scene and then registers the
 * handlers, which bring later events to handle() and keys to handle_key(). From there reload()
 * reads the stores again, while suspend() and exit() settle open credits before they save. The
 * device token links the notification methods: it is read from the key file or taken from a
 * registration event, and clear_badge() needs it.
 */
#include "app/lifecycle.hpp"

#include "app/advertising/advertising.hpp"
#include "app/progress_upload.hpp"


namespace fg {

void Lifecycle::start()
{
    start_notifications();
    Stores& s = m_game.stores;
    s.remove_stale_temporaries();
    s.progressivetimer.reset();
    s.playerscores = {};
    s.gamesettings = {};
    s.load_playerscores();
    s.load_gamesettings();
    s.load_user();
    m_game.engine.scenes().goto_scene("mainmenu");
    setup_advertising(m_game);
    m_game.boosts.build();
    // Both handlers capture this, so the Lifecycle must outlive their use by the engine. They are
    // registered last, once the stores are loaded and the menu is chosen.
    m_game.engine.set_system_handler([this](const std::string& event) { handle(event); });
    m_game.engine.add_key_handler([this](const std::string& name, KeyPhase phase) { return handle_key(name, phase); });
}

void Lifecycle::handle(const std::string& event)
{
    if (event == "start" || event == "open")
        reload(false);
    else if (event == "resume")
        reload(true);
    else if (event == "suspend")
        suspend();
    else if (event == "exit")
        exit();
}

void Lifecycle::reload(bool resuming)
{
    Stores& s = m_game.stores;
    s.load_playerscores();
    s.load_upgradetime();
    s.load_luckytime();
    m_game.boosts.apply_placement();
    s.load_gamesettings();
    s.load_timeremaining();
    s.applyOfflineGrowth();
    s.load_user();
    if (resuming) {
        clear_badge();
        m_game.engine.services().interstitials->start_session(
            m_game.engine.settings().value("/ads/chartboost/appId"_json_pointer, ""),
            m_game.engine.settings().value("/ads/chartboost/signature"_json_pointer, ""));
    }
}

void Lifecycle::start_notifications()
{
    Services& services = m_game.engine.services();
    services.push->init(m_game.engine.settings().value("/push/applicationId"_json_pointer, ""));
    m_device_token = m_game.engine.key_file().get("device_token");
    services.notifications->set_listener([this](const nlohmann::json& event) { on_notification(event); });
    if (m_device_token)
        clear_badge();
}

void Lifecycle::on_notification(const nlohmann::json& event)
{
    // The type check on the token comes before get(), which throws for a value that is not a text.
    if (event.value("type", "") == "remoteRegistration" && event.contains("token") && event["token"].is_string()) {
        m_device_token = event["token"].get<std::string>();
        // The member serves this run, the key file the next launch, when start_notifications()
        // reads it back.
        m_game.engine.key_file().set("device_token", *m_device_token);
        return;
    }
    Services& services = m_game.engine.services();
    if (auto token = m_game.engine.key_file().get("device_token"))
        services.push->clear_badge(*token);
    services.push->opened();
}

void Lifecycle::clear_badge()
{
    if (m_device_token)
        m_game.engine.services().push->clear_badge(*m_device_token);
}

// Credits still being counted in or taken, and what the pull under way owes, are booked
// at once: the save that follows must hold them, whatever becomes of the app.
void Lifecycle::suspend()
{
    // Settling also comes before the upload, so that the cloud copy and the saved scores start
    // from the same settled credits.
    m_game.settle_credits();
    upload_progress(m_game);
    Stores& s = m_game.stores;
    s.save_timeremaining();
    s.save_playerscores();
    s.save_upgradetime();
    s.save_luckytime();
    s.stampExitTime();
}

void Lifecycle::exit()
{
    m_game.settle_credits();
    Stores& s = m_game.stores;
    s.save_playerscores();
    s.stampExitTime();
    s.save_upgradetime();
    s.save_luckytime();
    s.save_timeremaining();
}

bool Lifecycle::handle_key(const std::string& name, KeyPhase phase)
{
    // Space and Enter answer an open alert with its default button, as on a desktop.
    if (name == "Space" || name == "Return" || name == "Keypad Enter") {
        Alerts& alerts = m_game.engine.alerts();
        if (!alerts.open_alert())
            return false;
        // Only the release answers; the press is merely reported as handled while an alert is
        // open.
        if (phase == KeyPhase::up)
            alerts.choose(Alerts::default_button);
        return true;
    }
    if (name != "back")
        return false;
    // One exit question at a time: the back key while it is asked does nothing more.
    if (phase == KeyPhase::up && !m_game.engine.alerts().is_open(m_exit_dialog))
        m_exit_dialog = m_game.engine.alerts().show({"Exit", "Are you sure you want to exit?", {"No", "Yes"}},
                                                    [this](int button) {
                                                        // Buttons count from 1 in label order, so 2 is Yes;
                                                        // any other answer leaves the game running.
                                                        if (button == 2)
                                                            m_game.engine.request_exit();
                                                    });
    return true;
}

} // namespace fg
