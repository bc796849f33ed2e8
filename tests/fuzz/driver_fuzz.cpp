// Feeds arbitrary bytes to the headless driver as command lines, one game on for the whole
// run (a new one once a command ends it). Every answer must be one line of valid UTF-8
// JSON with "ok"; no command may crash or hang the game. Screenshots are left out, so that
// the fuzzer writes no files outside the game's own folder.
#include "app/game_app.hpp"
#include "platform/headless/driver.hpp"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

using nlohmann::json;

struct Session {
    std::unique_ptr<fg::Engine> engine;
    std::unique_ptr<fg::GameApp> app;
    std::unique_ptr<fg::Driver> driver;
};

std::unique_ptr<Session> session;

std::unique_ptr<Session> fresh_session()
{
    static const auto dir = std::filesystem::temp_directory_path() / ("fennigold-driver-fuzz-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    fg::EngineOptions options;
    options.headless = true;
    options.documents_dir = dir.string();
    options.resource_dir = FG_SOURCE_DIR;
    options.now = 1'700'000'000;
    options.seed = 5;
    std::ifstream settings(std::string(FG_SOURCE_DIR) + "/settings/fennigold.json");
    options.settings = json::parse(settings);
    auto s = std::make_unique<Session>();
    s->engine = std::make_unique<fg::Engine>(std::move(options));
    s->app = std::make_unique<fg::GameApp>(*s->engine);
    s->app->launch();
    s->driver = std::make_unique<fg::Driver>(*s->engine, *s->app);
    return s;
}

// Lines the fuzzer may not send: a screenshot writes where it is told.
bool allowed(const std::string& line)
{
    const json command = json::parse(line, nullptr, false);
    return !(command.is_object() && command.contains("cmd") && command["cmd"] == "screenshot");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::istringstream lines(std::string(reinterpret_cast<const char*>(data), size));
    std::string commands, line;
    while (std::getline(lines, line))
        if (allowed(line))
            commands += line + "\n";
    if (!session || session->driver->finished())
        session = fresh_session();
    std::istringstream in(commands);
    std::ostringstream out;
    session->driver->run(in, out);
    std::istringstream replies(out.str());
    while (std::getline(replies, line)) {
        const json reply = json::parse(line, nullptr, false);
        if (reply.is_discarded() || !reply.is_object() || !reply.contains("ok"))
            std::abort();
    }
    return 0;
}
