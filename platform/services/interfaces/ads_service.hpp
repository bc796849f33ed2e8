// The advertising service: the ad-network providers "iads", "admob" and "vungle" behind
// one current provider, which serves the banner, interstitial and video requests.
// Every call is logged as kind "ad" for the driver.
#pragma once
#include <nlohmann/json.hpp>

#include <functional>
#include <string>

namespace fg {

class AdsService {
public:
    // Gets a provider's events: banner providers report {"isError":bool}; the video
    // provider {"type":"adStart","isError":bool} and
    // {"type":"adView","isError":bool,"isCompletedView":bool}, and may report other types.
    using Listener = std::function<void(const nlohmann::json& event)>;

    virtual ~AdsService() = default;
    // Sets up a provider with its identifiers (e.g. {"appId": ...}) and its listener.
    virtual void init(const std::string& provider, const nlohmann::json& options, Listener listener) = 0;
    virtual void set_current(const std::string& provider) = 0;
    virtual const std::string& current() const = 0;
    // `type` is "banner", "interstitial" or "video"; options carry the position (x, y),
    // the ad-unit identifier ("appId") and, for videos, "isAutoRotation".
    virtual void show(const std::string& type, const nlohmann::json& options) = 0;
    // Preloads an ad of `type` (options: "appId", "testMode").
    virtual void load(const std::string& type, const nlohmann::json& options) = 0;
    // Hides the banner.
    virtual void hide() = 0;
    // An event reported by `provider`: the service acts on it and passes it to the
    // provider's listener. The network binding calls it, and so does the driver.
    virtual void receive(const std::string& provider, const nlohmann::json& event) = 0;
};

} // namespace fg
