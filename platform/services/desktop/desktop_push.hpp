// The push service on a desktop: no pushes arrive, but every call is logged and a
// registration is answered as the service would: 200 for a token, an error without one
// or while the stand-in settings make "pushbots" fail.
#pragma once
#include "platform/core/event_loop.hpp"
#include "platform/core/outward_log.hpp"
#include "platform/services/desktop/later.hpp"
#include "platform/services/interfaces/push_service.hpp"
#include "platform/services/desktop/standin_settings.hpp"

namespace fg {

class DesktopPush final : public PushService {
public:
    DesktopPush(EventLoop& loop, OutwardLog& log, StandinSettings settings);

    void init(const std::string& app_id) override;
    void register_device(const std::string& token, Callback on_answer) override;
    void unregister(const std::string& token) override;
    void clear_badge(const std::string& token) override;
    void opened() override;

private:
    OutwardLog& m_log;
    StandinSettings m_settings;
    Later m_later;
};

} // namespace fg
