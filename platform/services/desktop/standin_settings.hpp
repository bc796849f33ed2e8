// How the desktop stand-ins of the outside services behave, read from the "standins"
// object of the build settings. A device build has no such object and no stand-ins.
#pragma once
#include <nlohmann/json.hpp>

#include <set>
#include <string>

namespace fg {

struct StandinSettings {
    // Services that fail every request ("iads", "admob", "vungle", "chartboost",
    // "facebook", "twitter", "pushbots"), so that the game's fallbacks show.
    std::set<std::string> failing;
    // Length of the rewarded "video".
    double video_seconds = 5;
    // The token that the device registration hands over; empty: registration never
    // completes, as on a desktop without a push service.
    std::string push_token;

    bool fails(const std::string& service) const { return failing.count(service) > 0; }

    // `settings` is the whole build-settings object; what is absent or malformed keeps
    // its default, since a stand-in must never stop the game from starting.
    static StandinSettings from(const nlohmann::json& settings);
};

} // namespace fg
