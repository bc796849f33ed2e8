// The platform's notifications on a desktop. Local notifications are kept across runs
// in the documents directory; one that falls due while the game runs (looked at once a
// second) is shown on the desktop, in a windowed run, and delivered as {"type":"local"}.
// One that fell due while the game was closed was the phone's to show, not the game's,
// and is dropped at start. Remote pushes never arrive on a desktop; a "pushToken" in the
// stand-in settings makes the device registration hand that token over.
#pragma once
#include "platform/core/event_loop.hpp"
#include "platform/core/outward_log.hpp"
#include "platform/services/desktop/desktop_notifier.hpp"
#include "platform/services/desktop/later.hpp"
#include "platform/services/desktop/local_schedule.hpp"
#include "platform/services/interfaces/notification_service.hpp"
#include "platform/services/desktop/standin_settings.hpp"

#include <memory>

namespace fg {

class DesktopNotifications final : public NotificationService {
public:
    DesktopNotifications(EventLoop& loop, OutwardLog& log, const std::string& documents_dir,
                         StandinSettings settings, bool windowed);
    ~DesktopNotifications() override;
    DesktopNotifications(const DesktopNotifications&) = delete;
    DesktopNotifications& operator=(const DesktopNotifications&) = delete;

    void set_listener(Listener listener) override { m_listener = std::move(listener); }
    void register_device() override;
    void schedule(std::int64_t at_utc_epoch, const std::string& alert, int badge) override;
    void cancel_all() override;
    void receive(const nlohmann::json& event) override;

    const LocalSchedule& local_schedule() const { return m_schedule; }

private:
    void deliver_due();

    Clock& m_clock;
    OutwardLog& m_log;
    StandinSettings m_settings;
    LocalSchedule m_schedule;
    std::unique_ptr<DesktopNotifier> m_notifier; // windowed runs only
    Listener m_listener;
    TimerHandle m_tick;
    Later m_later;
};

} // namespace fg
