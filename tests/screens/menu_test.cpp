// The main menu as a scene: its phases, its refresh operation, its share label and its buttons.
#include "app/boosts/countdown_text.hpp"
#include "app/stores/comma_value.hpp"
#include "tests/parse/fake_server.hpp"
#include "tests/screens/screens_fixture.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace fg {
namespace {

using nlohmann::json;
using namespace testing;

// Counts the "save" events for one document: the comparison yields a bool, which adds 1 for a
// match and 0 otherwise.
int saves_of(const json& events, const std::string& document)
{
    int n = 0;
    for (const auto& e : events_of(events, "save"))
        n += e["document"] == document;
    return n;
}

TEST(MenuTest, LeavingForTheMachineAndComingBackKeepsOneCountdownAndOneTurningLogo)
{
    Harness game{temp_dir()};
    game.advance(2000);
    // Baseline counts, taken in the menu before the first trip. A display that left one timer or
    // frame callback behind on each visit would end three above them after the loop.
    const std::size_t timers = game.game().engine.loop().timers().size();
    const std::size_t frame_callbacks = game.game().engine.loop().frame_callbacks().size();

    for (int trip = 0; trip < 3; ++trip) {
        // The result is dropped: the save checks below rely on the next read holding just what
        // this trip logged.
        game.log();
        enter_machine(game);
        EXPECT_EQ(game.state()["scene"], "luckyslots");
        EXPECT_FALSE(game.state()["objects"].contains("bonus")) << "the menu's display is gone";
        const json events = game.log();
        // Going into the machine has to write each of these four documents at least once; further
        // saves are allowed.
        for (const char* document : {"timeremaining.json", "playerscores.json", "upgradetime.json", "luckytime.json"})
            EXPECT_GE(saves_of(events, document), 1) << document;
        game.advance(1500);
        back_to_menu(game);
        EXPECT_EQ(game.state()["scene"], "mainmenu");
        game.advance(1000);
    }
    EXPECT_EQ(game.game().engine.loop().timers().size(), timers);
    EXPECT_EQ(game.game().engine.loop().frame_callbacks().size(), frame_callbacks);
    const double before = game.object("logo")["rotation"];
    game.advance(1000);
    // One second is 60 frames of 0.2 degrees, so 12; a second callback left from an earlier
    // display would give 24. std::remainder takes out the wrap at 360: from 355 to 7 the plain
    // difference is -348, which becomes 12.
    EXPECT_NEAR(std::remainder(game.object("logo")["rotation"].get<double>() - before, 360.0), 12.0, 1e-6)
        << "0.2 degrees a frame, turned by one callback";
    // The expected label is worked out from the stored time less the current time, in seconds, so
    // a countdown that went on from a stale value after the trips would differ.
    const std::int64_t left = game.records()["timeremaining"]["collecttime"].get<std::int64_t>() -
                              game.state()["now"].get<std::int64_t>();
    EXPECT_EQ(game.text("bonuslabel"), countdown_text(left));
}

TEST(MenuTest, ABonusThatBecameReadyInTheMachineIsReadyWhenTheMenuIsBack)
{
    const auto dir = temp_dir();
    // The bonus falls due five seconds after launch, inside the ten seconds spent in the machine,
    // while no menu display is there to count it down. The new display has to find it ready from
    // the stored time.
    write_document(dir, "timeremaining.json", {{"collecttime", start_time + 5}});
    Harness game{dir};
    enter_machine(game);
    game.advance(10000);
    back_to_menu(game);
    game.advance(1000);
    EXPECT_EQ(game.text("bonuslabel"), "READY!");
    EXPECT_TRUE(game.object("bonus")["enabled"]);
    game.tap("bonus");
    EXPECT_GT(game.records()["playerscores"]["totalcredits"], 2000);
}

TEST(MenuTest, TheShareLabelComesBackByItselfOnceTheShareTimeHasPassed)
{
    // With the bonus counting down, and with it waiting at READY! (its countdown paused).
    for (const std::int64_t collecttime : {start_time + 100, start_time - 100}) {
        const auto dir = temp_dir();
        // This document is a bare number, not an object. Its time lies three seconds ahead, so the
        // label is still empty after 3000 ms and must be back by 4000 ms.
        write_document(dir, "fbtimer.json", start_time + 3);
        // The label has to return in both rounds, so its timing cannot hang on the bonus countdown
        // running.
        write_document(dir, "timeremaining.json", {{"collecttime", collecttime}});
        Harness game{dir};
        EXPECT_EQ(game.text("sharelabel"), "");
        game.advance(3000);
        EXPECT_EQ(game.text("sharelabel"), "") << "not before the time has passed";
        game.advance(1000);
        EXPECT_EQ(game.text("sharelabel"), " & earn $1000 credits") << "collecttime " << collecttime - start_time;
    }
}

TEST(MenuTest, UpdatemainmenuRefreshesCreditsAndLevelBarButNotTheLevelNumber)
{
    const auto dir = temp_dir();
    write_document(dir, "playerscores.json",
                   {{"progressive", 200000}, {"totalcredits", 1234567}, {"levelprogress", 0.25}, {"level", 12}});
    Harness game{dir};
    const double H = game.state()["contentHeight"];
    EXPECT_EQ(game.text("credits"), "1,234,567");
    EXPECT_EQ(game.text("levelnumber"), "12");
    // The full bar is 0.36 of the content height, scaled by the progress: 0.09 H here, and 0.18 H
    // after the refresh at 0.5.
    EXPECT_NEAR(game.object("levelbar")["width"].get<double>(), 0.36 * H * 0.25, 1e-6);

    // A reference into the live store: the new values exist in memory alone, and the refresh has
    // to pick them up without a save or a reload.
    PlayerScores& p = game.game().stores.playerscores;
    p.totalcredits = 999;
    p.levelprogress = 0.5;
    p.level = 13;
    game.game().updatemainmenu();
    EXPECT_EQ(game.text("credits"), "999");
    EXPECT_NEAR(game.object("levelbar")["width"].get<double>(), 0.36 * H * 0.5, 1e-6);
    EXPECT_EQ(game.text("levelnumber"), "12");

    game.game().stores.save_playerscores();
    enter_machine(game);
    game.game().updatemainmenu(); // no menu display: nothing to do, and no harm
    back_to_menu(game);
    EXPECT_EQ(game.text("levelnumber"), "13") << "a new display draws the level of its moment";
}

TEST(MenuTest, OverlayButtonsOpenTheirOverlaysOnceTheyExist)
{
    const struct {
        const char* button;
        const char* overlay;
    } buttons[] = {{"options", "options"}, {"buy", "shop"}, {"highscores", "highscores"}};
    Harness game{temp_dir()};
    for (const auto& b : buttons) {
        // An overlay that is already registered would open, so the check for a tap without effect
        // covers just the unregistered ones.
        if (game.game().engine.scenes().registered(b.overlay))
            continue;
        game.tap(b.button);
        EXPECT_EQ(game.state()["overlay"], nullptr) << b.button << ": not in this build yet";
    }
    for (const auto& b : buttons) {
        // Registered for all three, so that each overlay is sure to have the "close" button tapped
        // below.
        register_stand_in_overlay(game, b.overlay);
        game.tap(b.button);
        game.advance(300);
        EXPECT_EQ(game.state()["overlay"], b.overlay);
        game.tap("close");
        game.advance(300);
    }
    game.tap("achievements");
    EXPECT_EQ(game.state()["overlay"], "achievements");
}

TEST(MenuTest, HighScoresUploadsTheProgressOfACompleteAccountOnly)
{
    // Having an id and a name is not enough: the upload goes to the object named by scoreId, so
    // without one there is nothing to update.
    const struct {
        json user;
        bool uploads;
    } cases[] = {
        {json::object(), false},
        {{{"id", "u1"}, {"name", "ann"}}, false},
        {{{"id", "u1"}, {"name", "ann"}, {"scoreId", "s1"}}, true},
    };
    for (const auto& c : cases) {
        const auto dir = temp_dir();
        write_document(dir, "user.json", c.user);
        write_document(dir, "playerscores.json",
                       {{"progressive", 200000.125}, {"totalcredits", 5000}, {"levelprogress", 0.25}, {"level", 3}});
        // An address where nothing answers: High Scores asks only a server that is set.
        EngineOptions options = headless_options(dir);
        options.settings["backend"]["url"] = test::FakeServer::closed_url();
        options.settings["backend"]["enabled"] = true;
        Harness game{options};
        game.log();
        game.tap("highscores");
        json backend = json::array();
        for (const auto& e : events_of(game.log(), "backend"))
            if (e["op"] == "update")
                backend.push_back(e);
        // An ASSERT, since backend[0] is read below and must exist. Other backend operations the
        // tap may cause were filtered out above.
        ASSERT_EQ(backend.size(), c.uploads ? 1u : 0u) << c.user.dump();
        if (c.uploads) {
            EXPECT_EQ(backend[0]["op"], "update");
            EXPECT_EQ(backend[0]["objectId"], "s1");
            // 200000.125 is exact in binary, so it lies truly halfway between two cents and has to
            // go up to .13; rounding half to even would send .12.
            EXPECT_EQ(backend[0]["fields"]["progressive"], 200000.13);
        }
    }
}

TEST(MenuTest, TheLogoAndLabelsLeaveTheBonusButtonTouchable)
{
    const auto dir = temp_dir();
    write_ready_bonus(dir);
    Harness game{dir};
    const json bonus = game.object("bonus"), logo = game.object("logo"), label = game.object("bonuslabel");
    // The matching positions show that the logo really lies over the button; without them the tap
    // below would say nothing about overlap.
    EXPECT_DOUBLE_EQ(logo["x"].get<double>(), bonus["x"].get<double>());
    EXPECT_DOUBLE_EQ(logo["y"].get<double>(), bonus["y"].get<double>());
    EXPECT_DOUBLE_EQ(label["x"].get<double>(), bonus["x"].get<double>());
    game.tap("bonus");
    EXPECT_FALSE(game.object("bonus")["enabled"]);
}

} // namespace
} // namespace fg
