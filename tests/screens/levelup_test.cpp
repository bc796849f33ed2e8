// The level-up overlay over the machine: what it shows, its links, and that it changes nothing.
#include "tests/screens/screens_fixture.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace fg {
namespace {

using nlohmann::json;
using namespace testing;

// The machine's jackpot grows all the while; everything else must stay.
bool same_but_the_jackpot(PlayerScores a, PlayerScores b)
{
    // Both records are passed by value, so clearing the amount changes copies and leaves the
    // game's own record alone.
    a.progressive = b.progressive = 0;
    return a == b;
}

// The machine raises the level, then opens the overlay.
void level_up(Harness& game, int level)
{
    // The level is set straight in memory and the overlay opened by name, which spares these tests
    // a spin. The machine must be entered first, since the overlay is shown over it.
    enter_machine(game);
    game.game().stores.playerscores.level = level;
    game.game().engine.scenes().show_overlay("levelup");
    game.advance(300);
}

// The bonus is 100 credits for each level, so 2 gives 200 and 1234 gives 123,400. The notice
// changes at 11 and not at 10, because reaching level 10 does not yet complete it.
TEST(LevelUpTest, ShowsTheNewLevelItsBonusAndWhetherPayoutsAreMultiplied)
{
    const struct {
        int level;
        const char* bonus;
        const char* notice;
    } cases[] = {
        {2, "200", "Complete level 10 to start winning multiples!"},
        {10, "1,000", "Complete level 10 to start winning multiples!"},
        {11, "1,100", "Your winnings will now be multiplied!"},
        {1234, "123,400", "Your winnings will now be multiplied!"},
    };
    for (const auto& c : cases) {
        Harness game{temp_dir()};
        level_up(game, c.level);
        EXPECT_EQ(game.state()["overlay"], "levelup");
        EXPECT_EQ(game.text("levelnumber"), std::to_string(c.level));
        EXPECT_EQ(game.text("bonusamount"), c.bonus);
        EXPECT_EQ(game.text("notice"), c.notice);
    }
}

// Here the overlay is opened by the machine itself. Progress starts at 0.995 of level 9, so a
// single spin is enough to fill it and reach level 10.
TEST(LevelUpTest, TheSpinThatCompletesALevelOpensItWithTheNewLevel)
{
    const auto dir = temp_dir();
    write_document(dir, "playerscores.json",
                   {{"progressive", 200000}, {"totalcredits", 2000}, {"levelprogress", 0.995}, {"level", 9}});
    Harness game{dir};
    enter_machine(game);
    game.advance(3100);
    // Nine cells in which no played line pays.
    game.ok({{"cmd", "rig"}, {"frames", {15, 19, 23, 36, 28, 15, 19, 23, 36}}});
    // The cells were rigged so that no line pays, which keeps a win out of the way of the
    // level-up.
    game.tap("spin");
    game.advance(3500);
    // The texts below belong to the overlay, so the test stops here if it did not open.
    ASSERT_EQ(game.state()["overlay"], "levelup");
    EXPECT_EQ(game.text("levelnumber"), "10");
    EXPECT_EQ(game.text("bonusamount"), "1,000");
    EXPECT_EQ(game.text("notice"), "Complete level 10 to start winning multiples!");
}

TEST(LevelUpTest, WithoutTheTwitterDialogTheFacebookButtonStandsAloneLevelWithRateUs)
{
    for (bool twitter : {true, false}) {
        auto options = headless_options(temp_dir());
        if (!twitter)
            options.settings["standins"]["fail"] = json::array({"twitter"});
        Harness game{options};
        level_up(game, 5);
        // Over the machine the overlay stands shrunk above the banner, from the top edge.
        const double H = game.state()["contentHeight"];
        // The overlay's scale is read from one of its buttons and applied to each expected height,
        // because the positions are fractions of the unshrunk content height.
        const double s = game.object("facebook")["scale"];
        if (twitter) {
            // With both buttons present they stand at equal distances around the middle, 0.07 of
            // the height below and above 0.5.
            EXPECT_NEAR(game.object("twitter")["y"].get<double>(), 0.57 * H * s, 1e-6);
            EXPECT_NEAR(game.object("facebook")["y"].get<double>(), 0.43 * H * s, 1e-6);
        } else {
            // The absent button still exists under its id but is hidden, so a tap on it is refused
            // with this error instead of reaching anything.
            EXPECT_EQ(game.cmd({{"cmd", "tap"}, {"id", "twitter"}})["error"], "hidden target: twitter");
            EXPECT_NEAR(game.object("facebook")["y"].get<double>(), 0.5 * H * s, 1e-6);
            EXPECT_NEAR(game.object("rateus")["y"].get<double>(), 0.5 * H * s, 1e-6);
        }
    }
}

TEST(LevelUpTest, TheLinksReachTheStorePageTwitterAndFacebookAndPayNothing)
{
    auto options = headless_options(temp_dir());
    // The address is set here so that the same value can be recognised in three places: the opened
    // page, the tweet and the Facebook dialog.
    options.settings["links"]["storePageLink"] = "https://store.example/fennigold";
    options.settings["facebook"]["appId"] = "1234567890123456";
    Harness game{options};
    level_up(game, 7);
    // A copy taken before the first tap, to compare with the player's record once all the links
    // have been used.
    const PlayerScores scores = game.game().stores.playerscores;
    // Reading the log also empties it. This call discards the events of opening the overlay, and
    // each later call returns just what has happened since the one before.
    game.log();

    game.tap("rateus");
    const json urls = events_of(game.log(), "url");
    ASSERT_EQ(urls.size(), 1u);
    EXPECT_EQ(urls[0]["url"], "https://store.example/fennigold");

    game.tap("twitter");
    const json popups = events_of(game.log(), "popup");
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0]["options"]["service"], "twitter");
    EXPECT_EQ(popups[0]["options"]["image"], "promo2.png");
    EXPECT_EQ(popups[0]["options"]["url"], "https://store.example/fennigold");
    // The fake service has to report the end of the tweet dialog before the next link is tried.
    game.ok({{"cmd", "service"}, {"name", "twitter"}, {"event", {{"action", "cancelled"}}}});
    game.advance(100);

    // Sharing on Facebook takes two steps: the tap only asks for a log-in, and the dialog follows
    // when the service reports that the session has begun.
    game.tap("facebook");
    json facebook = events_of(game.log(), "facebook");
    ASSERT_EQ(facebook.size(), 1u);
    EXPECT_EQ(facebook[0]["op"], "login");
    EXPECT_EQ(facebook[0]["appId"], "1234567890123456");
    EXPECT_EQ(facebook[0]["permissions"], json({"publish_actions"}));
    game.ok({{"cmd", "service"}, {"name", "facebook"}, {"event", {{"type", "session"}, {"phase", "login"}}}});
    game.advance(100);
    facebook = events_of(game.log(), "facebook");
    ASSERT_EQ(facebook.size(), 1u);
    EXPECT_EQ(facebook[0]["op"], "dialog");
    EXPECT_EQ(facebook[0]["fields"]["name"], "Fennigold for Android");
    EXPECT_EQ(facebook[0]["fields"]["link"], "https://store.example/fennigold");

    // An empty response means that the player closed the dialog without posting, which the game
    // reports as CANCELLED on the console.
    game.ok({{"cmd", "service"}, {"name", "facebook"}, {"event", {{"type", "dialog"}, {"response", ""}}}});
    game.advance(100);
    bool cancelled = false;
    for (const auto& e : events_of(game.log(), "console"))
        cancelled |= e["line"] == "CANCELLED";
    EXPECT_TRUE(cancelled);
    EXPECT_TRUE(same_but_the_jackpot(game.game().stores.playerscores, scores)) << "no link changes the player";
}

TEST(LevelUpTest, TheSunburstTurnsWhileShownAndClosingLeavesTheBonusInPlace)
{
    Harness game{temp_dir()};
    level_up(game, 3);
    // Stands for the bonus the machine pays. It is added before the copy below is taken, so the
    // final comparison shows that closing neither takes it away nor pays it again.
    game.game().stores.playerscores.totalcredits += 300; // credited by the machine
    const PlayerScores scores = game.game().stores.playerscores;
    // Counted while the overlay is open, so that closing it can be seen to remove one callback,
    // the one that would otherwise go on running for an overlay no longer shown.
    const std::size_t callbacks_open = game.game().engine.loop().frame_callbacks().size();
    const double before = game.object("levelupsunburst")["rotation"];
    game.advance(1000);
    // The sunburst turns 30 degrees a second. The remainder folds the difference into -180 to 180,
    // so a turn through the full circle does no harm: from 350 to 20 is -330, which becomes 30.
    EXPECT_NEAR(std::remainder(game.object("levelupsunburst")["rotation"].get<double>() - before, 360.0), 30.0, 1e-6);
    game.tap("close");
    game.advance(300);
    EXPECT_EQ(game.state()["overlay"], nullptr);
    EXPECT_EQ(game.state()["scene"], "luckyslots");
    EXPECT_EQ(game.game().engine.loop().frame_callbacks().size(), callbacks_open - 1);
    EXPECT_TRUE(same_but_the_jackpot(game.game().stores.playerscores, scores));
}

} // namespace
} // namespace fg
