/*
 * Logs every push call and answers only registrations, through the callback given with the call.
 * The other calls have no reply.
 */
#include "platform/services/desktop/desktop_push.hpp"

namespace fg {

DesktopPush::DesktopPush(EventLoop& loop, OutwardLog& log, StandinSettings settings)
    : m_log(log), m_settings(std::move(settings)), m_later(loop.queue())
{
}

void DesktopPush::init(const std::string& app_id) { m_log.record("push", {{"op", "init"}, {"appId", app_id}}); }

void DesktopPush::register_device(const std::string& token, Callback on_answer)
{
    m_log.record("push", {{"op", "register"}, {"token", token}});
    PushAnswer answer{false, 200};
    // The configured failure is tested first, so it gives 503 even for an empty token, which
    // otherwise gives 400.
    if (m_settings.fails("pushbots"))
        answer = {true, 503};
    else if (token.empty())
        answer = {true, 400};
    // Without a callback nothing is posted. The answer is fixed now and only its delivery waits.
    if (on_answer)
        m_later.post([on_answer = std::move(on_answer), answer] { on_answer(answer); });
}

void DesktopPush::unregister(const std::string& token)
{
    m_log.record("push", {{"op", "unregister"}, {"token", token}});
}

void DesktopPush::clear_badge(const std::string& token)
{
    m_log.record("push", {{"op", "clearBadge"}, {"token", token}});
}

void DesktopPush::opened() { m_log.record("push", {{"op", "opened"}}); }

} // namespace fg
