// Drives the whole game headless, like a player, with the driver's own verbs.
#pragma once
#include "app/game_app.hpp"
#include "platform/headless/driver.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace fg::testing {

// Starts the whole game without a window for a test and steers it by JSON commands. The folder
// made here goes into headless_options, whose result builds the engine, then the app and the
// driver over it, and launches the app. From then on the helper verbs pass through ok and cmd to
// the driver, and questions about objects or records read its state reply. Call this only while a
// test is running, since the folder is named after the current test.
inline std::filesystem::path temp_dir()
{
    static std::atomic<int> counter{0};
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    // Parameterised tests have '/' in their names, which would otherwise nest folders.
    for (char& c : name)
        if (c == '/')
            c = '_';
    // The process id keeps parallel test processes apart, the counter repeated calls within one
    // process.
    auto dir = std::filesystem::temp_directory_path() / "fennigold-tests" /
               (name + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

inline EngineOptions headless_options(const std::filesystem::path& dir, std::int64_t now = 1'700'000'000)
{
    EngineOptions options;
    options.headless = true;
    options.documents_dir = dir.string();
    options.resource_dir = FG_SOURCE_DIR;
    options.now = now;
    options.seed = 7;
    std::ifstream settings(std::string(FG_SOURCE_DIR) + "/settings/fennigold.json");
    // A missing settings file makes the parse throw, so the test fails here and not later with
    // empty settings.
    options.settings = nlohmann::json::parse(settings);
    // No test talks to the player's own server: without one named, every call fails at once.
    options.settings["backend"]["enabled"] = false;
    return options;
}

class Harness {
public:
    explicit Harness(const std::filesystem::path& dir, std::int64_t now = 1'700'000'000)
        : Harness(headless_options(dir, now))
    {
    }
    explicit Harness(EngineOptions options)
        : engine(std::make_unique<Engine>(std::move(options))), app(std::make_unique<GameApp>(*engine)),
          driver(std::make_unique<Driver>(*engine, *app))
    {
        app->launch();
    }
    // A handler that throws is a bug: the engine keeps the game running, the test fails.
    ~Harness()
    {
        // The count must match exactly, so a test that expects faults also fails when none happen.
        EXPECT_EQ(engine->loop().faults().count(), expected_handler_faults) << "a handler threw; see the console lines";
    }
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    nlohmann::json cmd(nlohmann::json command) { return driver->execute(command); }
    // A command that must succeed.
    nlohmann::json ok(nlohmann::json command)
    {
        auto reply = cmd(command);
        // A reply without "ok" counts as a failure, but the test goes on and still gets the reply.
        EXPECT_TRUE(reply.value("ok", false)) << command.dump() << " -> " << reply.dump();
        return reply;
    }
    void advance(std::int64_t ms) { ok({{"cmd", "advance"}, {"ms", ms}}); }
    void sleep(std::int64_t s) { ok({{"cmd", "sleep"}, {"s", s}}); }
    void tap(const std::string& id) { ok({{"cmd", "tap"}, {"id", id}}); }
    void system(const std::string& event) { ok({{"cmd", "system"}, {"event", event}}); }
    nlohmann::json state() { return ok({{"cmd", "state"}}); }
    nlohmann::json object(const std::string& id)
    {
        auto objects = state()["objects"];
        EXPECT_TRUE(objects.contains(id)) << "no object " << id;
        // An unknown id gives an empty object, so text() returns "" after the failure is recorded.
        return objects.value(id, nlohmann::json::object());
    }
    std::string text(const std::string& id) { return object(id).value("text", ""); }
    nlohmann::json records() { return state()["records"]; }
    nlohmann::json log() { return ok({{"cmd", "log"}})["events"]; }
    Game& game() { return app->game(); }

    // Declared in the order they depend on each other: the app and driver hold on to the engine,
    // and destruction runs backwards, driver first.
    std::unique_ptr<Engine> engine;
    std::unique_ptr<GameApp> app;
    std::unique_ptr<Driver> driver;
    // For a test that makes handlers throw on purpose.
    std::size_t expected_handler_faults = 0;
};

} // namespace fg::testing
