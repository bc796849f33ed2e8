/*
 * Keeps local notifications in a saved schedule and polls it with a repeating timer. Each entry
 * that falls due leaves the schedule, is shown on the desktop if there is a notifier, and then
 * reaches the listener through receive(), as a registration's token does.
 */
#include "platform/services/desktop/desktop_notifications.hpp"

namespace fg {

DesktopNotifications::DesktopNotifications(EventLoop& loop, OutwardLog& log, const std::string& documents_dir,
                                           StandinSettings settings, bool windowed)
    : m_clock(loop.clock()), m_log(log), m_settings(std::move(settings)), m_schedule(documents_dir),
      m_notifier(windowed ? std::make_unique<DesktopNotifier>() : nullptr), m_later(loop.queue())
{
    // Must come before the timer starts, or entries left from an earlier run would be delivered on
    // the first tick.
    m_schedule.take_due(m_clock.now());
    m_tick = loop.timers().add(1000, [this](int) { deliver_due(); }, Timers::forever);
}

// The timer repeats forever and its callback points to this object.
DesktopNotifications::~DesktopNotifications() { m_tick.cancel(); }

void DesktopNotifications::register_device()
{
    m_log.record("notification", {{"op", "registerDevice"}});
    if (m_settings.push_token.empty())
        return;
    m_later.post([this] { receive({{"type", "remoteRegistration"}, {"token", m_settings.push_token}}); });
}

void DesktopNotifications::schedule(std::int64_t at_utc_epoch, const std::string& alert, int badge)
{
    m_log.record("notification", {{"op", "schedule"}, {"at", at_utc_epoch}, {"alert", alert}, {"badge", badge}});
    // A time already past is accepted and falls due on the next tick.
    m_schedule.add({at_utc_epoch, alert, badge});
}

void DesktopNotifications::cancel_all()
{
    m_log.record("notification", {{"op", "cancelAll"}});
    m_schedule.clear();
}

void DesktopNotifications::deliver_due()
{
    // The due entries are already out of the schedule, so a listener may schedule or cancel during
    // the loop without disturbing it.
    for (const auto& due : m_schedule.take_due(m_clock.now())) {
        if (m_notifier)
            m_notifier->show("Fennigold", due.alert);
        receive({{"type", "local"}});
    }
}

void DesktopNotifications::receive(const nlohmann::json& event)
{
    auto listener = m_listener;
    if (listener)
        listener(event);
}

} // namespace fg
