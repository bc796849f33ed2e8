// A new player's first evening: the menu, the bonus four hours later, the machine up to a
// level-up, a wheel bonus and a big win, the shop and a video, the options, back to the
// menu, a suspend and a resume, and the exit. Every screen on the way is photographed.
#include "app/stores/comma_value.hpp"
#include "tests/machine/machine_fixture.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace fg {
namespace {

using nlohmann::json;
using namespace testing;

class WholeGame : public ::testing::Test {
protected:
    std::filesystem::path dir = temp_dir();
    Harness game{dir};

    void shot(const std::string& name)
    {
        std::filesystem::create_directories(FG_SHOTS_DIR);
        game.ok({{"cmd", "screenshot"}, {"path", std::string(FG_SHOTS_DIR) + "/" + name + ".png"}});
    }
    std::int64_t credits() { return game.records()["playerscores"]["totalcredits"].get<std::int64_t>(); }
    void close_interstitial()
    {
        if (game.state()["objects"].contains("interstitialclose"))
            game.tap("interstitialclose");
    }
    void spin_and_settle(const std::vector<int>& frames)
    {
        close_interstitial();
        spin(game, frames);
        game.advance(2900);
        close_interstitial();
    }
};

TEST_F(WholeGame, AFirstEvening)
{
    // The menu of a first run: the bonus waits four hours.
    game.advance(1000);
    EXPECT_EQ(game.text("bonustitle"), "BONUS");
    EXPECT_FALSE(game.object("bonus")["enabled"]);
    shot("01-menu-waiting");

    // Four hours later the bonus is ready and collected.
    game.system("suspend");
    game.sleep(4 * 3600);
    game.system("resume");
    game.advance(1000);
    EXPECT_EQ(game.text("bonuslabel"), "READY!");
    shot("02-menu-ready");
    const auto before_bonus = credits();
    game.tap("bonus");
    game.advance(500);
    shot("03-menu-collecting");
    game.advance(3000);
    EXPECT_GT(credits(), before_bonus);
    EXPECT_EQ(game.text("credits"), comma_value(credits()));

    // Into the machine: a hundred spins make a level.
    game.tap("play");
    game.advance(3100);
    shot("04-machine-idle");
    for (int i = 0; i < 99; ++i)
        spin_and_settle(middle_row(frame::bar1, frame::bar2, frame::bar3));
    EXPECT_EQ(game.records()["playerscores"]["level"], 1);
    close_interstitial();
    spin(game, middle_row(frame::bar1, frame::bar2, frame::bar3));
    game.advance(800);
    shot("05-machine-spinning");
    game.advance(2200);
    EXPECT_EQ(game.records()["playerscores"]["level"], 2);
    EXPECT_EQ(game.state()["overlay"], "levelup");
    shot("06-levelup");
    game.tap("close");
    game.advance(300);

    // A winning line flashes; then the wheel bonus.
    spin_and_settle(middle_row(frame::cherries, frame::cherries, frame::cherries));
    game.advance(300);
    shot("07-machine-line-flashing");
    spin_and_settle(middle_row(frame::bar1, frame::bar2, frame::bonus));
    game.advance(game.game().engine.audio().length_ms("sounds/bell.mp3") + 500);
    shot("08-wheel-dialog");
    const auto before_wheel = credits();
    game.ok({{"cmd", "rig"}, {"wheel", 55}});
    game.ok({{"cmd", "touch"}, {"id", "bonusspin"}, {"phase", "began"}});
    game.advance(4000);
    shot("09-wheel-spinning");
    game.advance(8200 + 5000);
    EXPECT_GT(credits(), before_wheel);

    // A big win and its celebration.
    close_interstitial();
    spin(game, middle_row(frame::DDs, frame::DDs, frame::DDs));
    game.advance(2820 + 700);
    EXPECT_EQ(game.state()["machine"]["state"], "celebrating");
    shot("10-big-win");
    game.advance(4100);
    close_interstitial();

    // The shop and a video watched to the end: double payouts for five minutes.
    game.tap("store");
    game.advance(300);
    shot("11-shop");
    game.tap("free1");
    game.advance(2000);
    shot("12-video");
    game.advance(4000);
    EXPECT_GT(game.records()["upgradetime"]["doubleremainingtime"].get<std::int64_t>(), 0);
    game.tap("close");
    game.advance(300);

    // The options: bonus sounds off.
    game.tap("options");
    game.advance(300);
    game.tap("gamemusic");
    shot("13-options");
    game.tap("close");
    game.advance(300);
    EXPECT_FALSE(game.records()["gamesettings"]["GameMusic"]);

    // Back to the menu, the achievements, a suspend and a resume, and the end.
    game.tap("back");
    game.advance(3000);
    close_interstitial();
    EXPECT_EQ(game.state()["scene"], "mainmenu");
    game.tap("achievements");
    game.advance(300);
    shot("14-achievements");
    game.tap("close");
    game.advance(300);
    const auto kept = credits();
    game.system("suspend");
    game.sleep(60);
    game.system("resume");
    game.advance(1000);
    EXPECT_EQ(credits(), kept);
    shot("15-menu-after-resume");
    game.ok({{"cmd", "key"}, {"name", "back"}});
    game.ok({{"cmd", "alert"}, {"button", 2}});
    EXPECT_TRUE(game.driver->finished());
}

} // namespace
} // namespace fg
