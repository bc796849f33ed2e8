// Games for the online screens' tests: without a backend, or against a fake server
// through the real REST client; the overlays opened as their buttons open them;
// the message line with its colour; the backend calls of the log.
#pragma once
#include "platform/display/text.hpp"
#include "tests/parse/fake_server.hpp"
#include "tests/support/harness.hpp"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

namespace fg::testing {

using nlohmann::json;

// The settings of a game that talks to `url` with the REST client.
inline EngineOptions with_server(const std::filesystem::path& dir, const std::string& url, long timeout_ms = 3000)
{
    EngineOptions options = headless_options(dir);
    options.settings["backend"]["url"] = url;
    options.settings["backend"]["enabled"] = true;
    options.settings["backend"]["connectTimeoutMs"] = timeout_ms;
    options.settings["backend"]["requestTimeoutMs"] = timeout_ms;
    return options;
}

inline void write_document(const std::filesystem::path& dir, const std::string& name, const json& value)
{
    std::ofstream(dir / name) << value.dump();
}

inline json read_document(const std::filesystem::path& dir, const std::string& name)
{
    std::ifstream in(dir / name);
    return in ? json::parse(in, nullptr, false) : json();
}

inline void open_overlay(Harness& game, const std::string& name)
{
    game.game().engine.scenes().show_overlay(name);
    game.advance(300);
}

inline void fill_in(Harness& game, const std::vector<std::pair<std::string, std::string>>& fields)
{
    for (const auto& [id, text] : fields)
        game.ok({{"cmd", "type"}, {"id", id}, {"text", text}});
}

struct MessageLine {
    std::string text;
    bool visible = false;
    bool green = false;
};

inline MessageLine message_line(Harness& game)
{
    auto* text = dynamic_cast<Text*>(find_by_id(game.game().engine.stage().root(), "message"));
    if (!text)
        return {};
    const Color c = text->fill.top;
    return {text->text(), text->effectively_visible(), c.g > c.r};
}

inline json events_of(const json& events, const std::string& kind, const std::string& op = "")
{
    json found = json::array();
    for (const auto& e : events)
        if (e.value("kind", "") == kind && (op.empty() || e.value("op", "") == op))
            found.push_back(e);
    return found;
}

inline bool console_has(const json& events, const std::string& line)
{
    for (const auto& e : events_of(events, "console"))
        if (e.value("line", "") == line)
            return true;
    return false;
}

// Frames until `done`: the REST client answers from another thread, in real time.
inline bool run_until(Harness& game, const std::function<bool()>& done, int seconds = 8)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        game.advance(17);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Frames until the REST client has logged its answer to a call ("create Score").
inline bool run_until_answered(Harness& game, const std::string& call)
{
    const std::string prefix = "backend: " + call + " ";
    return run_until(game, [&] {
        for (const auto& e : game.game().engine.log().pending())
            if (e.value("kind", "") == "console" && e.value("line", "").rfind(prefix, 0) == 0)
                return true;
        return false;
    });
}

} // namespace fg::testing
