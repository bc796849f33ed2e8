/*
 * Plays the machine scene through its controls and compares the texts, object flags and state the
 * game reports. A test that needs a special player writes the records into a temporary directory
 * before it builds the game on it; the others start from the defaults. Entering the scene includes
 * the wait for the glide, so the checks after it see the machine at rest.
 */
#include "tests/machine/machine_fixture.hpp"

#include <gtest/gtest.h>

namespace fg {
namespace {

using nlohmann::json;
using namespace testing;

TEST(MachineScene, FirstEntryShowsTheDefaultsAndTheJackpotRises)
{
    Harness game{temp_dir()};
    enter_machine(game);
    EXPECT_EQ(game.text("credit"), "2000");
    EXPECT_EQ(game.text("lines"), "1");
    EXPECT_EQ(game.text("bet"), "1");
    EXPECT_EQ(game.text("win"), "0");
    EXPECT_TRUE(game.object("wheel")["visible"]);
    EXPECT_FALSE(game.object("multiwheel")["visible"]);
    EXPECT_TRUE(game.object("paytable")["visible"]);
    const std::string start = game.text("jackpot");
    game.advance(10'000);
    // The ten characters end at the decimal point, so cents gained during the glide do not matter;
    // ten more seconds raise the whole amount by one.
    EXPECT_EQ(start.substr(0, 10), "$ 200,000.");
    EXPECT_EQ(game.text("jackpot").substr(0, 10), "$ 200,001.");
    const json m = game.state()["machine"];
    EXPECT_EQ(m["linesplayed"], 1);
    EXPECT_EQ(m["state"], "idle");
}

TEST(MachineScene, PaylineCyclesAndBetFollowsAtTheLevel)
{
    const auto dir = temp_dir();
    write_scores(dir, {{"level", 3}});
    Harness game{dir};
    enter_machine(game);
    std::vector<std::string> lines, bets;
    for (int i = 0; i < 5; ++i) {
        game.tap("payline");
        lines.push_back(game.text("lines"));
        bets.push_back(game.text("bet"));
    }
    // The bet is lines times level, so at level 3 two lines cost 6 and five cost 15; the fifth tap
    // wraps round to one line and 3.
    EXPECT_EQ(lines, (std::vector<std::string>{"2", "3", "4", "5", "1"}));
    EXPECT_EQ(bets, (std::vector<std::string>{"6", "9", "12", "15", "3"}));
}

TEST(MachineScene, LevelElevenShowsTheMultipliedWheelAndPaytableAtOnce)
{
    const auto dir = temp_dir();
    write_scores(dir, {{"level", 11}});
    Harness game{dir};
    enter_machine(game);
    EXPECT_TRUE(game.object("multiwheel")["visible"]);
    EXPECT_TRUE(game.object("paytablex")["visible"]);
    EXPECT_FALSE(game.object("wheel")["visible"]);
}

TEST(MachineScene, LeavingRemovesTheMachineAndTheNextEntryStartsAfresh)
{
    const auto dir = temp_dir();
    // An angle that no default would give, so that finding it after the second entry shows it came
    // from the record.
    write_scores(dir, {{"wheelrotation", 123.5}});
    Harness game{dir};
    enter_machine(game);
    game.tap("payline");
    // Reading the log empties it, so the ad events checked below come from leaving the scene.
    game.log();
    game.tap("back");
    game.advance(100);
    EXPECT_EQ(game.state()["scene"], "mainmenu");
    EXPECT_EQ(game.state()["machine"], nullptr);
    bool interstitial = false, hidden = false;
    for (const auto& e : events_of(game.log(), "ad")) {
        interstitial |= e["call"] == "show" && e["type"] == "interstitial";
        hidden |= e["call"] == "hide";
    }
    EXPECT_TRUE(interstitial);
    EXPECT_TRUE(hidden);
    EXPECT_TRUE(std::filesystem::exists(dir / "progressivetimer.json")) << "leaving stamps the exit time";
    enter_machine(game);
    // The tap on the payline had chosen two lines; that choice goes with the machine, while the
    // wheel's angle stays in the records.
    EXPECT_EQ(game.text("lines"), "1");
    EXPECT_NEAR(game.object("wheel")["rotation"].get<double>(), 123.5, 1e-9);
}

TEST(MachineScene, OutOfCreditsOffersTheShopAndBetMaxLeavesFiveLines)
{
    const auto dir = temp_dir();
    write_scores(dir, {{"totalcredits", 3}});
    Harness game{dir};
    enter_machine(game);
    // Five lines at level 1 cost 5 and the player has 3: the spin is refused and no credit taken,
    // but the line choice stays.
    game.tap("betmax");
    EXPECT_EQ(game.text("lines"), "5");
    const json alert = game.state()["alert"];
    EXPECT_EQ(alert["title"], "Out of Credits");
    EXPECT_EQ(alert["message"],
              "You do not have enough credits to play. Buy more credits now or wait to collect your bonus.");
    EXPECT_EQ(alert["buttons"], json({"OK", "Buy More"}));
    game.ok({{"cmd", "alert"}, {"button", 1}});
    EXPECT_EQ(game.records()["playerscores"]["totalcredits"], 3);
    EXPECT_EQ(game.state()["machine"]["state"], "idle");
}

} // namespace
} // namespace fg
