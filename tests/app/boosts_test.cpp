/*
 * Grants boosts directly, without an ad, and checks their countdown, layout and documents. Each
 * kind has a finish time, the lasting truth, and a remaining time that a tick each second works
 * out from it. Finish times are wall-clock seconds, so a boost also runs down while the game is
 * suspended or closed.
 */
#include "tests/support/harness.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fg {
namespace {

using nlohmann::json;
using testing::Harness;
using testing::temp_dir;

constexpr std::int64_t start = 1'700'000'000;

// The grant falls at 1.5 seconds, when the clock reads start + 1, so the boost ends at start +
// 301. The group is visible at once, but the text stays a placeholder until the next tick fills
// it.
TEST(BoostsTest, AGrantShowsAtOnceThenCountsDownFromFiveMinutes)
{
    const auto dir = temp_dir();
    Harness game{dir};
    game.advance(1500);
    game.game().boosts.grantBoost(BoostKind::double_payouts, 300);
    EXPECT_TRUE(game.object("doublegroup")["visible"]);
    EXPECT_EQ(game.text("doublebonustxt"), "-:--:--");
    EXPECT_EQ(game.records()["upgradetime"]["doublefinishtime"], start + 1 + 300);
    game.advance(1000);
    const std::string shown = game.text("doublebonustxt");
    // Either reading is accepted, as the tick may or may not count the first second as gone.
    EXPECT_TRUE(shown == "0:05:00" || shown == "0:04:59") << shown;
    EXPECT_FALSE(game.object("luckygroup")["visible"]);
}

// At 200 seconds 100 are left; the grant makes that 400, and one more second leaves 399. The
// finish time moves from start + 300 to start + 600.
TEST(BoostsTest, ASecondGrantAddsToTheRunningBoost)
{
    Harness game{temp_dir()};
    game.game().boosts.grantBoost(BoostKind::lucky_odds, 300);
    game.advance(200'000); // 100 s left
    game.game().boosts.grantBoost(BoostKind::lucky_odds, 300);
    game.advance(1000);
    EXPECT_EQ(game.records()["luckytime"]["luckyremainingtime"], 399);
    EXPECT_EQ(game.records()["luckytime"]["luckyfinishtime"], start + 300 + 300);
}

TEST(BoostsTest, BothActiveStandSideBySideAndTheSurvivorMovesToTheCentreAtExpiry)
{
    Harness game{temp_dir()};
    const double W = game.game()._W;
    game.game().boosts.grantBoost(BoostKind::lucky_odds, 100);
    game.game().boosts.grantBoost(BoostKind::double_payouts, 300);
    game.advance(1000);
    EXPECT_NEAR(game.object("doublebonusbg")["x"].get<double>(), 0.71 * W, 1e-9);
    EXPECT_NEAR(game.object("luckybonusbg")["x"].get<double>(), 0.29 * W, 1e-9);
    // At 101 seconds the lucky boost of 100 is over while the double one still has 199 to go.
    game.advance(100'000);
    EXPECT_FALSE(game.object("luckygroup")["visible"]);
    EXPECT_TRUE(game.object("doublegroup")["visible"]);
    EXPECT_NEAR(game.object("doublebonusbg")["x"].get<double>(), 0.5 * W, 1e-9);
    EXPECT_EQ(game.records()["luckytime"], (json{{"luckyfinishtime", 0}, {"luckyremainingtime", 0}}));
}

TEST(BoostsTest, ABoostThatEndedWhileSuspendedIsClearedWithinASecondOfTheResume)
{
    const auto dir = temp_dir();
    Harness game{dir};
    game.game().boosts.grantBoost(BoostKind::double_payouts, 300);
    game.advance(1000);
    game.system("suspend");
    // Sleeping 600 seconds passes the 299 that were left, so the boost is already over at the
    // resume.
    game.sleep(600);
    game.system("resume");
    game.advance(1000);
    EXPECT_FALSE(game.object("doublegroup")["visible"]);
    std::ifstream in(dir / "upgradetime.json");
    EXPECT_EQ(json::parse(in), (json{{"doublefinishtime", 0}, {"doubleremainingtime", 0}}));
}

TEST(BoostsTest, ALoneBoostIsCentredAfterARelaunch)
{
    const auto dir = temp_dir();
    {
        // The saved remaining time of 0 is not believed: 500 seconds up to the finish time give
        // 0:08:20.
        std::ofstream(dir / "luckytime.json") << json{{"luckyfinishtime", start + 500}, {"luckyremainingtime", 0}};
        std::ofstream(dir / "upgradetime.json") << json{{"doublefinishtime", start - 5}, {"doubleremainingtime", 0}};
    }
    Harness game{dir};
    EXPECT_TRUE(game.object("luckygroup")["visible"]);
    EXPECT_EQ(game.text("luckybonustxt"), "0:08:20");
    EXPECT_NEAR(game.object("luckybonusbg")["x"].get<double>(), 0.5 * game.game()._W, 1e-9);
    // At launch an ended boost shows how long ago it ended; the first tick then sets both fields
    // to zero.
    EXPECT_EQ(game.records()["upgradetime"]["doubleremainingtime"], -5);
    game.advance(1000);
    EXPECT_EQ(game.records()["upgradetime"], (json{{"doublefinishtime", 0}, {"doubleremainingtime", 0}}));
}

} // namespace
} // namespace fg
