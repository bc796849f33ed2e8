// The interstitial network (Chartboost): full-screen interstitials served apart from the
// advertising service's providers. Logged as kind "ad" with provider "chartboost".
#pragma once
#include <nlohmann/json.hpp>

#include <functional>
#include <string>

namespace fg {

class InterstitialNetwork {
public:
    // Gets {"name":"interstitial","response":TEXT}; "failed" when no interstitial
    // could be served.
    using Listener = std::function<void(const nlohmann::json& event)>;

    virtual ~InterstitialNetwork() = default;
    // The signature signs the network's requests: it is used, never logged.
    virtual void init(const std::string& app_id, const std::string& signature, Listener listener) = 0;
    virtual void start_session(const std::string& app_id, const std::string& signature) = 0;
    virtual void cache() = 0;
    virtual void show() = 0;
    // An event reported by the network: acted on, then passed to the listener.
    virtual void receive(const nlohmann::json& event) = 0;
};

} // namespace fg
