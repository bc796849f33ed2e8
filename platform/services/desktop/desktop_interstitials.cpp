/*
 * Answers interstitial requests with a card on a screen shared with other users. show() only
 * queues its work, so the listener hears nothing before show() returns. The queued step opens the
 * card or fails, and the answers, the card's closing included, pass through receive(), which
 * clears the screen where needed before it tells the listener.
 */
#include "platform/services/desktop/desktop_interstitials.hpp"

namespace fg {

namespace {

const std::string network = "chartboost";

nlohmann::json interstitial_event(const std::string& response)
{
    return {{"name", "interstitial"}, {"response", response}};
}

} // namespace

DesktopInterstitials::DesktopInterstitials(EventLoop& loop, OutwardLog& log, std::shared_ptr<AdScreen> screen,
                                           StandinSettings settings)
    : m_log(log), m_screen(std::move(screen)), m_settings(std::move(settings)), m_later(loop.queue())
{
}

// The screen is shared and may outlive this object, while the card's closing callback points back
// here.
DesktopInterstitials::~DesktopInterstitials() { m_screen->close(network); }

void DesktopInterstitials::record(const std::string& call, nlohmann::json options)
{
    nlohmann::json entry = {{"provider", network}, {"call", call}};
    if (!options.is_null())
        entry["options"] = std::move(options);
    m_log.record("ad", std::move(entry));
}

// The signature is a credential of the build: it goes to the network only.
void DesktopInterstitials::init(const std::string& app_id, const std::string& /*signature*/, Listener listener)
{
    record("init", {{"appId", app_id}});
    m_listener = std::move(listener);
}

void DesktopInterstitials::start_session(const std::string& app_id, const std::string& /*signature*/)
{
    record("startSession", {{"appId", app_id}});
}

// Logged only: no event follows, and show() does not ask whether this was called.
void DesktopInterstitials::cache() { record("cache"); }

void DesktopInterstitials::show()
{
    record("show");
    if (m_settings.fails(network) || m_screen->busy()) {
        report_later("failed");
        return;
    }
    m_later.post([this] {
        // Asked again because another user of the screen may have taken it since show() looked.
        if (m_screen->busy()) {
            receive(interstitial_event("failed"));
            return;
        }
        m_screen->show_interstitial(network, [this] { receive(interstitial_event("closed")); });
    });
}

void DesktopInterstitials::report_later(const std::string& response)
{
    m_later.post([this, response] { receive(interstitial_event(response)); });
}

void DesktopInterstitials::receive(const nlohmann::json& event)
{
    // These answers mean the network's interstitial is gone from the screen.
    const std::string response = event.value("response", "");
    if (response == "failed" || response == "closed" || response == "dismissed" || response == "clicked")
        m_screen->close(network);
    // A copy, so that a listener that calls init() does not destroy itself while it runs.
    auto listener = m_listener;
    if (listener)
        listener(event);
}

} // namespace fg
