#include "platform/services/services.hpp"

#include "platform/services/desktop/ad_screen.hpp"
#include "platform/services/desktop/desktop_ads.hpp"
#include "platform/services/desktop/desktop_facebook.hpp"
#include "platform/services/desktop/desktop_interstitials.hpp"
#include "platform/services/desktop/desktop_notifications.hpp"
#include "platform/services/desktop/desktop_push.hpp"
#include "platform/services/parse/parse_client.hpp"
#include "platform/services/parse/parse_settings.hpp"
#include "platform/services/parse/session_token.hpp"
#include "platform/services/interfaces/service_events.hpp"
#include "platform/services/desktop/standin_settings.hpp"

namespace fg {

std::optional<std::string> Services::deliver(const std::string& service_name, const nlohmann::json& event)
{
    // Checked before anything else, so a rejected event reaches no service, and the branches below
    // can rely on a name and event that passed.
    if (auto error = service_event_error(service_name, event))
        return error;
    // All five are required whichever one the event is for; push and backend are left out because
    // no branch below uses them.
    if (!ads || !interstitials || !facebook || !forms || !notifications)
        return std::string("the services are not set up");
    if (service_name == "iads" || service_name == "admob" || service_name == "vungle") {
        // Three networks share one ads service, so the name goes along with the event.
        ads->receive(service_name, event);
    } else if (service_name == "chartboost") {
        interstitials->receive(event);
    } else if (service_name == "facebook") {
        facebook->receive(event);
    } else if (service_name == "twitter") {
        // The share dialog's results always name themselves and the posting limit.
        nlohmann::json result = {{"name", "popup"}, {"type", "social"}, {"limitReached", false}};
        // The event's own keys win over the defaults: {"limitReached": true} leaves "name" and
        // "type" as set above and turns the limit on.
        result.update(event);
        forms->receive_social(result);
    } else {
        // Takes every remaining name that passed the check, so a service newly accepted there
        // needs its own branch above or its events end up here.
        notifications->receive(event);
    }
    return std::nullopt;
}

namespace {

std::unique_ptr<BackendClient> make_backend(EventLoop& loop, OutwardLog& log, const nlohmann::json& settings,
                                            const std::string& documents_dir)
{
    // A client is made even when no backend is enabled. It then holds default settings, whose
    // empty url address_problem reports, and callers need no null check on the backend.
    return std::make_unique<ParseClient>(loop.queue(), log, ParseSettings::from(settings).value_or(ParseSettings{}),
                                         SessionToken::in(documents_dir));
}

} // namespace

Services make_desktop_services(Stage& stage, EventLoop& loop, TextMeasure& measure, OutwardLog& log,
                               const nlohmann::json& settings, std::string documents_dir, double content_width,
                               double content_height, bool windowed)
{
    const StandinSettings standins = StandinSettings::from(settings);
    // One screen is handed to both the ads and the interstitials, hence the shared pointer.
    auto screen = std::make_shared<AdScreen>(stage, loop, measure, content_width, content_height);
    Services services;
    services.ads = std::make_unique<DesktopAds>(stage, loop, measure, log, screen, standins, content_width,
                                                content_height);
    services.interstitials = std::make_unique<DesktopInterstitials>(loop, log, screen, standins);
    services.push = std::make_unique<DesktopPush>(loop, log, standins);
    // documents_dir is needed again for the backend's session below, so it must not be moved from
    // here.
    services.notifications =
        std::make_unique<DesktopNotifications>(loop, log, documents_dir, standins, windowed);
    services.facebook =
        std::make_unique<DesktopFacebook>(stage, loop, measure, log, standins, content_width, content_height);
    services.forms = std::make_unique<DesktopShareForms>(stage, measure, log, standins, content_width,
                                                         content_height, windowed);
    services.backend = make_backend(loop, log, settings, documents_dir);
    return services;
}

} // namespace fg
