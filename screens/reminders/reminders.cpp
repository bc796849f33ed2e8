/*
 * Ties the Notifications setting and the stored device token to the notification and push
 * services. Loading has to come first, since scheduling uses the text and registering uses the
 * token that it stores.
 */
#include "screens/reminders/reminders.hpp"

#include "screens/reminders/reminder_texts.hpp"
#include "screens/reminders/reminder_time.hpp"

namespace fg {

namespace {
constexpr int reminder_badge = 1;
}

void Reminders::load()
{
    Engine& engine = m_game.engine;
    engine.services().push->init(engine.settings().value("/push/applicationId"_json_pointer, ""));
    // The token is read once here, so one stored later in the run is not seen by register_token;
    // clear_stored_badge reads the key file anew.
    m_device_token = engine.key_file().get("device_token");
    m_text = draw_reminder_text(engine.random());
}

void Reminders::schedule()
{
    Clock& clock = m_game.engine.clock();
    m_game.engine.services().notifications->schedule(reminder_time(clock.now(), clock.utc_hour()), m_text,
                                                     reminder_badge);
}

void Reminders::register_or_cancel(bool built)
{
    Services& services = m_game.engine.services();
    // With the setting off the function ends here, so neither the device nor the token is
    // registered.
    if (!m_game.stores.gamesettings.Notifications) {
        services.notifications->cancel_all();
        return;
    }
    services.notifications->register_device();
    if (built)
        register_token();
}

void Reminders::register_token()
{
    // Before the first registration has completed there is no token; the push service
    // answers the empty one with an error and the badge stays as it is.
    const std::string token = m_device_token.value_or("");
    PushService& push = *m_game.engine.services().push;
    // The token is captured by value, so the answer can still use it after this function has
    // returned.
    push.register_device(token, [&push, token](const PushAnswer& answer) {
        if (!answer.is_error && answer.status == 200)
            push.clear_badge(token);
    });
}

void clear_stored_badge(Engine& engine)
{
    if (auto token = engine.key_file().get("device_token"))
        engine.services().push->clear_badge(*token);
}

} // namespace fg
