/*
 * Follows a spin from the pull to the payout on a clock that the tests advance by hand, so a check
 * can stand one millisecond before and after an event. The reels are rigged first and the spin
 * started second; the bet is booked at the pull, the reels stop at 1700, 2300 and 2820 ms, and the
 * last stop evaluates the lines. A win then goes to the credits at once or step by step, depending
 * on its size. The tests compare the text on screen with the records, which can differ while
 * credits are being counted, and read the log for sounds, saves and ads.
 */
#include "tests/machine/machine_fixture.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

namespace fg {
namespace {

using nlohmann::json;
using namespace testing;

TEST(SpinCycle, ABetExactlyCoveredEndsAtZeroBeforeTheWin)
{
    const auto dir = temp_dir();
    write_scores(dir, {{"totalcredits", 1}});
    Harness game{dir};
    enter_machine(game);
    // Three different bars pay nothing, so the credits stay at zero after the reels have stopped.
    spin(game, middle_row(frame::bar1, frame::bar2, frame::bar3));
    EXPECT_EQ(game.text("credit"), "0");
    EXPECT_EQ(game.state()["machine"]["state"], "spinning");
    EXPECT_FALSE(game.cmd({{"cmd", "tap"}, {"id", "spin"}})["ok"]) << "the controls are off while the reels turn";
    game.advance(2820);
    EXPECT_EQ(game.state()["machine"]["state"], "idle");
    EXPECT_EQ(game.records()["playerscores"]["totalcredits"], 0);
}

TEST(SpinCycle, TheBetIsTakenInStepsEvery4ms)
{
    struct Case {
        int level, steps;
        std::int64_t step;
    };
    // With five lines, level 39 bets 195 and takes it in 195 steps of 1, while level 40 bets 200
    // in 5 steps of 40. The two levels stand on either side of the change in step size.
    for (const Case& c : {Case{39, 195, 1}, Case{40, 5, 40}}) {
        const auto dir = temp_dir();
        write_scores(dir, {{"level", c.level}, {"totalcredits", 100000}});
        Harness game{dir};
        enter_machine(game);
        game.tap("betmax");
        EXPECT_EQ(game.text("credit"), std::to_string(100000 - c.step)) << "the first step at once";
        // The books hold the whole bet from the pull on, so that the pull's save does.
        EXPECT_EQ(game.records()["playerscores"]["totalcredits"], 100000 - 5 * c.level);
        // The file itself is read here, not the running game's records, because a game killed
        // during the countdown leaves just the file behind.
        std::ifstream saved(dir / "playerscores.json");
        EXPECT_EQ(json::parse(saved)["totalcredits"], 100000 - 5 * c.level);
        // Stops 1 ms short of the last step. At level 40 that is 15 ms after the pull: the steps
        // at 0, 4, 8 and 12 ms have taken 160, and the one at 16 ms completes the 200.
        game.advance(4 * (c.steps - 1) - 1);
        EXPECT_EQ(game.text("credit"), std::to_string(100000 - c.step * (c.steps - 1)));
        game.advance(1);
        EXPECT_EQ(game.text("credit"), std::to_string(100000 - 5 * c.level));
    }
}

TEST(SpinCycle, ReelsStopOnTimeAndTheThirdEvaluatesThePlayedLines)
{
    Harness game{temp_dir()};
    enter_machine(game);
    spin(game, middle_row(frame::seven, frame::seven, frame::seven));
    // The waits add up from the pull: 1700 ms for the first reel, 600 more for the second and 520
    // more for the third, 2820 in all. cell2 lies on the first reel and cell5 on the second.
    game.advance(1699);
    EXPECT_FALSE(game.object("cell2")["visible"]);
    game.advance(1);
    EXPECT_TRUE(game.object("cell2")["visible"]);
    EXPECT_FALSE(game.object("cell5")["visible"]);
    game.advance(600);
    EXPECT_TRUE(game.object("cell5")["visible"]);
    game.advance(519);
    EXPECT_EQ(game.text("win"), "0");
    game.advance(1);
    EXPECT_EQ(game.text("win"), "400");
    const json m = game.state()["machine"];
    EXPECT_EQ(m["linewins"], json({400, 0, 0, 0, 0}));
    EXPECT_EQ(m["state"], "celebrating") << "400 at level 1 is a big win";
    EXPECT_EQ(game.records()["playerscores"]["totalcredits"], 2000 - 1 + 400) << "400 or more is paid at once";
    EXPECT_TRUE(game.object("sunburst")["visible"]);
    // The celebration is over within 4100 ms and gives the machine back to the player.
    game.advance(4100);
    EXPECT_EQ(game.state()["machine"]["state"], "idle");
    EXPECT_FALSE(game.object("banner")["visible"]);
}

TEST(SpinCycle, SmallWinsAreCountedInOneByOneAndSavedAtTheEnd)
{
    const auto dir = temp_dir();
    write_scores(dir, {{"level", 5}, {"totalcredits", 1000}});
    Harness game{dir};
    enter_machine(game);
    game.tap("payline");
    game.tap("payline"); // three lines
    const int b = frame::bar2;
    // With nine equal cells a line matches whichever way it runs, so the three played lines pay
    // 125 each, 375 together.
    game.ok({{"cmd", "rig"}, {"frames", {b, b, b, b, b, b, b, b, b}}});
    game.tap("spin");
    game.advance(2820);
    const json m = game.state()["machine"];
    EXPECT_EQ(m["totalwin"], 375);
    EXPECT_EQ(m["state"], "idle") << "375 at level 5 is no big win";
    // Three lines at level 5 cost 15. The first credit of the win is booked in the same instant as
    // the evaluation, which leaves 374 steps of 4 ms.
    EXPECT_EQ(game.records()["playerscores"]["totalcredits"], 1000 - 15 + 1);
    game.advance(4 * 374);
    EXPECT_EQ(game.records()["playerscores"]["totalcredits"], 1000 - 15 + 375);
    // Emptied after the last credit is booked, so that the one save counted below is the one that
    // follows the count.
    game.log();
    game.advance(4);
    EXPECT_EQ(events_of(game.log(), "save").size(), 1u) << "saved 4 × 375 ms after the first step";
}

TEST(SpinCycle, ASuspendInTheMiddleOfACountUpBooksEveryCreditDueBeforeTheSave)
{
    const auto dir = temp_dir();
    write_scores(dir, {{"level", 5}, {"totalcredits", 1000}});
    Harness game{dir};
    enter_machine(game);
    game.tap("payline");
    game.tap("payline");
    const int b = frame::bar2;
    game.ok({{"cmd", "rig"}, {"frames", {b, b, b, b, b, b, b, b, b}}});
    game.tap("spin");
    game.advance(2900); // 20 of 375 steps done
    // The suspend has to book the rest of the win before it saves, since a suspended game may not
    // come back to finish the count.
    game.system("suspend");
    std::ifstream saved(dir / "playerscores.json");
    EXPECT_EQ(json::parse(saved)["totalcredits"], 1000 - 15 + 375);
    game.sleep(60);
    game.system("resume");
    // The whole count of 375 steps takes about 1500 ms, so a count that went on after the resume
    // would show up within these 2000.
    game.advance(2000);
    EXPECT_EQ(game.records()["playerscores"]["totalcredits"], 1000 - 15 + 375) << "nothing is counted twice";
    EXPECT_EQ(game.text("credit"), "1360");
}

TEST(SpinCycle, SpaceOrEnterReleasesTheSpinButtonOnlyWhenAFingerCould)
{
    Harness game{temp_dir()};
    enter_machine(game);
    game.ok({{"cmd", "rig"}, {"frames", middle_row(frame::bar1, frame::bar2, frame::bar3)}});
    game.ok({{"cmd", "key"}, {"name", "Space"}});
    EXPECT_EQ(game.state()["machine"]["state"], "spinning");
    // The second key arrives while the reels turn. Had it started another spin, a second credit
    // would be gone and the records would show 1998.
    game.ok({{"cmd", "key"}, {"name", "Return"}});
    EXPECT_EQ(game.records()["playerscores"]["totalcredits"], 1999) << "the spin button is disabled while spinning";
    game.advance(2900);
    // The machine is idle again by now, so the exit question alone keeps the Return that follows
    // from starting a spin.
    game.ok({{"cmd", "key"}, {"name", "back"}});
    game.ok({{"cmd", "key"}, {"name", "Return"}});
    EXPECT_EQ(game.state()["machine"]["state"], "idle") << "the exit question covers the machine";
    EXPECT_TRUE(game.state()["alert"].is_null()) << "Enter answers the question with its default, No";
    EXPECT_EQ(game.state()["scene"], "luckyslots");
}

// Space and Enter press what a finger would press first: an alert's default button over
// everything, the wheel's spin icon while it waits.
TEST(SpinCycle, SpaceOrEnterPressTheWheelsButtonAndAnAlertsDefault)
{
    // set_up brings the game to the point where the key is pressed, and check looks at what the
    // key did. An ASSERT that fails inside set_up leaves just that lambda, so check still runs
    // afterwards.
    const struct {
        const char* name;
        const char* key;
        std::function<void(Harness&)> set_up;
        std::function<void(Harness&)> check;
    } cases[] = {
        {"the wheel's dialog, Space", "Space",
         [](Harness& g) {
             spin(g, middle_row(frame::bar1, frame::bar2, frame::bonus));
             // The dialog comes half a second after the bell has rung out. The bell's length is
             // asked of the audio engine, so the test holds for a sound file of another length.
             g.advance(2820 + g.game().engine.audio().length_ms("sounds/bell.mp3") + 500);
             ASSERT_TRUE(g.object("bonusdialog")["visible"]);
         },
         [](Harness& g) {
             g.advance(1100);
             EXPECT_FALSE(g.object("bonusdialog")["visible"]) << "pressed: the wheel turns";
             g.advance(20000);
             // 1999 is what the bet of one credit leaves of 2000; a different total means that the
             // wheel's award has arrived.
             EXPECT_NE(g.records()["playerscores"]["totalcredits"], 1999) << "and pays";
         }},
        {"the wheel's dialog, Enter", "Return",
         [](Harness& g) {
             spin(g, middle_row(frame::bar1, frame::bar2, frame::bonus));
             g.advance(2820 + g.game().engine.audio().length_ms("sounds/bell.mp3") + 500);
         },
         [](Harness& g) {
             g.advance(1100);
             EXPECT_FALSE(g.object("bonusdialog")["visible"]);
         }},
        {"the exit question", "Return", [](Harness& g) { g.ok({{"cmd", "key"}, {"name", "back"}}); },
         [](Harness& g) {
             EXPECT_TRUE(g.state()["alert"].is_null());
             EXPECT_TRUE(events_of(g.log(), "exit").empty()) << "the default is No";
             EXPECT_EQ(g.state()["machine"]["state"], "idle") << "and the key went no further";
         }},
        {"out of credits", "Space",
         [](Harness& g) {
             // Set in the running game's store, after the entry, so that the next tap on spin
             // finds nothing to bet.
             g.game().stores.playerscores.totalcredits = 0;
             g.tap("spin");
             ASSERT_EQ(g.state()["alert"]["title"], "Out of Credits");
         },
         [](Harness& g) {
             EXPECT_TRUE(g.state()["alert"].is_null());
             EXPECT_TRUE(g.state()["overlay"].is_null()) << "OK, not Buy More";
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Harness game{temp_dir()};
        enter_machine(game);
        c.set_up(game);
        // Clears what set_up logged, so that an event found by check was caused by the key.
        game.log();
        game.ok({{"cmd", "key"}, {"name", c.key}});
        c.check(game);
    }
}

TEST(SpinCycle, TheHundredthSpinRaisesTheLevelAndPaysItsBonusAfterTheSpinSound)
{
    const auto dir = temp_dir();
    write_scores(dir, {{"level", 10}, {"levelprogress", 0.99}, {"totalcredits", 5000}});
    Harness game{dir};
    enter_machine(game);
    game.log();
    // This spin adds the last 0.01 of progress. The level rises at the pull, but the bet is still
    // that of level 10: one line for 10 credits.
    spin(game, middle_row(frame::DDs, frame::DDs, frame::DDs));
    json p = game.records()["playerscores"];
    EXPECT_EQ(p["level"], 11);
    EXPECT_EQ(p["levelprogress"], 0);
    EXPECT_TRUE(game.object("multiwheel")["visible"]);
    game.advance(2600);
    // The level bonus is 100 for each level reached, 1100 at level 11, and is booked before the
    // third reel stops at 2820 ms. The line's own win is not in this total yet.
    EXPECT_EQ(game.records()["playerscores"]["totalcredits"], 5000 - 10 + 1100);
    bool fanfare = false;
    for (const auto& e : events_of(game.log(), "sound"))
        fanfare |= e["file"] == "sounds/dailybonus.mp3";
    EXPECT_TRUE(fanfare);
    game.advance(220);
    // 1000 times the new level; at level 10 the same line would have paid 10000.
    EXPECT_EQ(game.state()["machine"]["linewins"][0], 11000) << "the completing spin pays at the new level";
}

TEST(SpinCycle, JackpotLinePaysTheRoundedJackpotWithoutResettingIt)
{
    const auto dir = temp_dir();
    write_scores(dir, {{"progressive", 250000.37}});
    Harness game{dir};
    enter_machine(game);
    spin(game, middle_row(frame::ZEL, frame::ZEL, frame::ZEL));
    // Stops 1 ms before the evaluation, to read the jackpot as it stands just before it is paid.
    game.advance(2819);
    const double before = game.records()["playerscores"]["progressive"].get<double>();
    game.advance(1);
    const json p = game.records()["playerscores"];
    const auto paid = game.state()["machine"]["totalwin"].get<std::int64_t>();
    // The jackpot may rise by a cent in the last millisecond, so both roundings are accepted:
    // 250000.49 would pay 250000, and a cent more 250001.
    EXPECT_TRUE(paid == std::llround(std::floor(before + 0.5)) || paid == std::llround(std::floor(before + 0.01 + 0.5)))
        << paid << " for a jackpot of " << before;
    EXPECT_EQ(p["jackpot"], 1);
    EXPECT_GE(p["progressive"].get<double>(), before) << "the jackpot is not reset by the win";
    EXPECT_EQ(game.state()["machine"]["state"], "celebrating");
}

TEST(SpinCycle, InterstitialWindowsShowOncePerLevel)
{
    const auto dir = temp_dir();
    write_scores(dir, {{"levelprogress", 0.2}, {"totalcredits", 100}});
    Harness game{dir};
    enter_machine(game);
    int shown = 0;
    // The spins take the progress from 0.20 to 0.21, 0.22 and 0.23. The log is emptied before each
    // pull, so a show is not counted again in a later round.
    for (int i = 0; i < 3; ++i) {
        game.log();
        spin(game, middle_row(frame::bar1, frame::bar2, frame::bar3));
        for (const auto& e : events_of(game.log(), "ad"))
            shown += e["provider"] == "chartboost" && e["call"] == "show";
        game.advance(2900);
        // An open interstitial has to be closed first, or the next tap on spin would not reach the
        // button.
        if (game.state()["objects"].contains("interstitialclose"))
            game.tap("interstitialclose");
    }
    EXPECT_EQ(shown, 1) << "0.21 to 0.23 lie in the first window";
}

TEST(SpinCycle, SoundEffectsOffSilencesSpinAndWinButNotTheCelebration)
{
    const auto dir = temp_dir();
    std::ofstream(dir / "gamesettings.json") << R"({"SoundFX": false, "GameMusic": true, "Notifications": true})";
    Harness game{dir};
    enter_machine(game);
    game.log();
    spin(game, middle_row(frame::DDs, frame::DDs, frame::DDs));
    // Long enough for the stop at 2820 ms and the start of the celebration, whose sound is the one
    // left with the effects off.
    game.advance(4000);
    std::vector<std::string> played;
    for (const auto& e : events_of(game.log(), "sound"))
        played.push_back(e["file"]);
    EXPECT_EQ(played, (std::vector<std::string>{"sounds/superwin.mp3"}));
}

} // namespace
} // namespace fg
