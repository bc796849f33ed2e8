// Picking the advertising calls and console lines out of the driver's outward log.
#pragma once
#include "tests/support/harness.hpp"

#include <string>
#include <vector>

namespace fg::testing {

// The "ad" events, without their time stamps.
inline std::vector<nlohmann::json> ad_calls(const nlohmann::json& events)
{
    std::vector<nlohmann::json> calls;
    for (auto e : events)
        if (e["kind"] == "ad") {
            e.erase("ms");
            e.erase("kind");
            e.erase("at");
            calls.push_back(e);
        }
    return calls;
}

inline std::vector<std::string> console_lines(const nlohmann::json& events)
{
    std::vector<std::string> lines;
    for (const auto& e : events)
        if (e["kind"] == "console")
            lines.push_back(e["line"]);
    return lines;
}

inline EngineOptions ios_options(const std::filesystem::path& dir)
{
    auto options = headless_options(dir);
    options.platform_name = "iPhone OS";
    return options;
}

inline void deliver(Harness& game, const std::string& service, const nlohmann::json& event)
{
    game.ok({{"cmd", "service"}, {"name", service}, {"event", event}});
}

} // namespace fg::testing
