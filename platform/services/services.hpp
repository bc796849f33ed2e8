// Every outside service the game talks to, one of each, behind its interface; and the
// entry through which the driver hands over what a service reported.
#pragma once
#include "platform/core/event_loop.hpp"
#include "platform/core/outward_log.hpp"
#include "platform/display/stage.hpp"
#include "platform/native/share_forms.hpp"
#include "platform/services/interfaces/ads_service.hpp"
#include "platform/services/interfaces/backend_client.hpp"
#include "platform/services/interfaces/facebook_service.hpp"
#include "platform/services/interfaces/interstitial_network.hpp"
#include "platform/services/interfaces/notification_service.hpp"
#include "platform/services/interfaces/push_service.hpp"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>

namespace fg {

struct Services {
    std::unique_ptr<AdsService> ads;
    std::unique_ptr<InterstitialNetwork> interstitials;
    std::unique_ptr<PushService> push;
    std::unique_ptr<NotificationService> notifications;
    std::unique_ptr<FacebookService> facebook;
    std::unique_ptr<ShareForms> forms;
    std::unique_ptr<BackendClient> backend;

    // An event of `service_name` ("iads", "admob", "vungle", "chartboost", "facebook",
    // "twitter", "notification"), handled as if the service had reported it: the service
    // acts on it (a video event closes the video, a dialog event its dialog) and its
    // listener gets it. An unknown service or a malformed event changes nothing and
    // answers why.
    std::optional<std::string> deliver(const std::string& service_name, const nlohmann::json& event);
};

// The desktop's services: stand-ins that show themselves in the stage's natives layer
// (content units, `content_width` × `content_height`), local notifications kept in
// `documents_dir`, and the backend: the Parse REST client (its session kept in the key
// file of `documents_dir`), which sends nothing and answers every call as a failed
// connection unless the settings' "backend" names a "url" and has "enabled" true; the
// game then plays on without accounts. `settings` are the build settings; their
// "standins" object tunes the stand-ins. A `windowed` run may reach the desktop
// (browser, notification area); a headless one never does. The stage, loop, measure
// and log must outlive the services.
Services make_desktop_services(Stage& stage, EventLoop& loop, TextMeasure& measure, OutwardLog& log,
                               const nlohmann::json& settings, std::string documents_dir, double content_width,
                               double content_height, bool windowed);

} // namespace fg
