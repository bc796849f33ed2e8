/*
 * Drives a whole headless game through JSON commands and judges it by its replies, its reported
 * state and its event log. Each test starts its own Harness on a folder from temp_dir, brings the
 * game to a screen with taps followed by advances of game time, then sends the command under test.
 * State taken before and after a command shows what it changed. Commands sent with ok are expected
 * to succeed, while cmd hands back the raw reply so that a refusal can be examined.
 */
#include "tests/support/harness.hpp"

#include <gtest/gtest.h>

namespace fg {
namespace {

using nlohmann::json;
using testing::Harness;
using testing::temp_dir;

TEST(DriverTest, BackKeyAsksBeforeExitOnEveryScreen)
{
    Harness game{temp_dir()};
    game.tap("achievements");
    game.advance(300);
    game.ok({{"cmd", "key"}, {"name", "back"}});
    const json alert = game.state()["alert"];
    EXPECT_EQ(alert, (json{{"title", "Exit"}, {"message", "Are you sure you want to exit?"}, {"buttons", {"No", "Yes"}}}));
    // Taken while the alert is open, so that the overlay and the records can be compared once No
    // has closed it.
    const auto before = game.state();
    EXPECT_FALSE(game.cmd({{"cmd", "tap"}, {"id", "close"}})["ok"]) << "the alert covers the overlay";
    game.ok({{"cmd", "alert"}, {"button", 1}});
    const auto after = game.state();
    EXPECT_EQ(after["alert"], nullptr);
    EXPECT_EQ(after["overlay"], before["overlay"]);
    EXPECT_EQ(after["records"], before["records"]);
    game.log();

    game.ok({{"cmd", "key"}, {"name", "back"}});
    // Buttons count from 1 in the order of the alert's list: 1 was No above, 2 is Yes and ends the
    // game.
    game.ok({{"cmd", "alert"}, {"button", 2}});
    EXPECT_TRUE(game.driver->finished());
    const json events = game.log();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back()["kind"], "exit");
    // The exit event is the last in the log, so a save found by this scan must have come before
    // it.
    bool saved_scores = false;
    for (const auto& e : events)
        saved_scores |= e["kind"] == "save" && e["document"] == "playerscores.json";
    EXPECT_TRUE(saved_scores) << "the exit handler saved the stores before the end";
}

TEST(DriverTest, BadInputAnswersWithAReasonAndChangesNothing)
{
    Harness game{temp_dir()};
    const auto before = game.state();
    struct Case {
        json command;
        std::string error_starts;
    };
    // Rows cover a malformed command, a missing argument, a wrong type, a value out of range and a
    // command that does not fit the current state. Only the start of the error is given, so the
    // wording after it may change freely.
    const Case cases[] = {
        {{{"cmd", "fly"}}, "unknown command"},
        {{{"nocmd", 1}}, "a command is"},
        {{{"cmd", "tap"}, {"id", "nothing"}}, "unknown id"},
        {{{"cmd", "tap"}}, "missing argument: id"},
        {{{"cmd", "advance"}, {"ms", "soon"}}, "bad argument: ms"},
        {{{"cmd", "advance"}, {"ms", -5}}, "bad argument: ms"},
        {{{"cmd", "alert"}, {"button", 1}}, "no alert open"},
        {{{"cmd", "system"}, {"event", "reboot"}}, "bad argument: event"},
        {{{"cmd", "rig"}, {"frames", {12, 13}}}, "bad argument: frames"},
        {{{"cmd", "rig"}, {"wheel", 90}}, "bad argument: wheel"},
        {{{"cmd", "service"}, {"name", "nobody"}, {"event", json::object()}}, "unknown service"},
        {{{"cmd", "screenshot"}, {"path", "/nonexistent/dir/x.png"}}, "cannot write"},
    };
    for (const Case& c : cases) {
        const json reply = game.cmd(c.command);
        EXPECT_FALSE(reply["ok"]) << c.command.dump();
        // rfind with position 0 can match only at the very start and then returns 0. A reply
        // without an error reads as an empty text, which matches no row and fails here.
        EXPECT_EQ(reply.value("error", "").rfind(c.error_starts, 0), 0u) << c.command.dump() << " -> " << reply.dump();
    }
    auto after = game.state();
    EXPECT_EQ(after["records"], before["records"]);
    EXPECT_EQ(after["ms"], before["ms"]);
}

TEST(DriverTest, HiddenAndCoveredTargetsAreRefused)
{
    Harness game{temp_dir()};
    game.tap("achievements");
    game.advance(300);
    // The two refusals differ: play is on screen but lies under the overlay, while doublegroup is
    // not being shown at all.
    EXPECT_EQ(game.cmd({{"cmd", "tap"}, {"id", "play"}})["error"], "covered target: play");
    EXPECT_EQ(game.cmd({{"cmd", "tap"}, {"id", "doublegroup"}})["error"], "hidden target: doublegroup");
    game.tap("close");
    game.advance(300);
    EXPECT_EQ(game.state()["overlay"], nullptr);
    game.tap("achievements");
    EXPECT_EQ(game.state()["overlay"], "achievements") << "the uncovered menu takes touches again";
}

TEST(DriverTest, StateReportsTheContractsFields)
{
    Harness game{temp_dir()};
    const json s = game.state();
    for (const char* key : {"scene", "overlay", "now", "ms", "contentWidth", "contentHeight", "alert", "records",
                            "machine", "objects"})
        EXPECT_TRUE(s.contains(key)) << key;
    EXPECT_EQ(s["scene"], "mainmenu");
    EXPECT_EQ(s["contentWidth"], 568);
    EXPECT_EQ(s["contentHeight"], 320);
    for (const char* id : {"doublegroup", "doublebonustxt", "luckygroup", "luckybonustxt"})
        EXPECT_TRUE(s["objects"].contains(id)) << id;
    // The two clocks are separate: the 100 slept appears in now but not in ms, which holds just
    // the 500 advanced.
    game.sleep(100);
    game.advance(500);
    const json later = game.state();
    EXPECT_EQ(later["now"], 1'700'000'100);
    EXPECT_EQ(later["ms"], 500);
}

} // namespace
} // namespace fg
