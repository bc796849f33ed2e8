// The shop with the desktop's stand-in videos: a player watches a few seconds of "video"
// and earns the reward, or skips it and earns nothing.
#include "tests/shop/shop_fixture.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace fg {
namespace {

using nlohmann::json;
using testing::Harness;
using testing::open_shop;
using testing::read_json;
using testing::temp_dir;
using testing::write_level;

// Drives a whole headless game by taps, clock steps and injected service events, then reads the
// outcome from its state, records and saved documents. The usual path is open_shop, a tap on a
// free button, time for the video to run, and a comparison of credits or finish times. A reward
// hangs on a video that was on screen and reached its completion, so the cases vary how it ends:
// watched, skipped, failed, or reported twice. Every test builds its own Harness on a new
// directory, so no progress carries over.
constexpr std::int64_t video_ms = 5000; // the shipped stand-in's length

// Press a "FREE" button and sit through the whole video.
void watch(Harness& game, const std::string& button)
{
    game.tap(button);
    game.advance(100);
    EXPECT_TRUE(game.object("advideo")["visible"]);
    // Together with the 100 ms above this makes 5100 ms since the tap, enough to pass the end of a
    // 5000 ms video.
    game.advance(video_ms);
    EXPECT_FALSE(game.state()["objects"].contains("advideo"));
}

std::int64_t double_finish(Harness& game) { return game.records()["upgradetime"]["doublefinishtime"]; }

// The second reward extends the running boost instead of restarting it from the present: if the
// first ends at T, the next ends at T + 300, although some five seconds have passed in between.
TEST(ShopVideoTest, TheSameDoubleButtonTwiceWatchedToTheEndGrantsTwice)
{
    Harness game{temp_dir()};
    open_shop(game);
    watch(game, "free1");
    const std::int64_t first = double_finish(game);
    EXPECT_EQ(first, game.state()["now"].get<std::int64_t>() + 300);
    watch(game, "free1");
    EXPECT_EQ(double_finish(game), first + 300);
    EXPECT_EQ(game.state()["overlay"], "shop") << "the player is back on the shop";
}

TEST(ShopVideoTest, TheCreditsButtonTwiceAtLevelSevenPays1400AndShowsOnBothDisplays)
{
    const auto dir = temp_dir();
    write_level(dir, 7);
    Harness game{dir};
    std::vector<std::int64_t> menu, machine;
    // Both callbacks note the total at the moment they are called, so the exact lists below prove
    // one call per video, made after the credits were added. They are set before the shop opens,
    // so a call during the opening would show as an extra entry.
    game.game().set_updatemainmenu([&] { menu.push_back(game.game().stores.playerscores.totalcredits); });
    game.game().set_updatescores([&] { machine.push_back(game.game().stores.playerscores.totalcredits); });
    open_shop(game);
    watch(game, "free2");
    watch(game, "free2");
    // Level 7 pays 700 a video on top of the default 2000: 2700 after the first, 3400 after the
    // second.
    EXPECT_EQ(menu, (std::vector<std::int64_t>{2700, 3400}));
    EXPECT_EQ(machine, menu);
    EXPECT_EQ(read_json(dir / "playerscores.json")["totalcredits"], 3400);
}

// A completion event pays for the video on screen, once: not again, not for a video that
// has already ended, not with no video at all, not after the shop has gone.
TEST(ShopVideoTest, OneRewardPerVideoShown)
{
    const json completed = {{"type", "adView"}, {"isError", false}, {"isCompletedView", true}};
    auto complete = [&](Harness& g) { g.ok({{"cmd", "service"}, {"name", "vungle"}, {"event", completed}}); };
    const struct {
        const char* name;
        std::function<void(Harness&)> play;
        std::int64_t paid; // credits at level 7
    } cases[] = {
        {"the event twice for one video", [&](Harness& g) {
             g.tap("free2");
             g.advance(100);
             complete(g);
             complete(g);
         }, 700},
        {"the event after the video ended by itself", [&](Harness& g) {
             g.tap("free2");
             g.advance(100 + video_ms);
             complete(g);
         }, 700},
        {"the event with no video asked for", [&](Harness& g) { complete(g); }, 0},
        {"the event after the shop closed", [&](Harness& g) {
             g.tap("free2");
             g.advance(100 + video_ms);
             g.tap("close");
             g.advance(300);
             complete(g);
         }, 700},
        {"a skipped video, then the event", [&](Harness& g) {
             g.tap("free2");
             g.advance(1000);
             g.tap("videoskip");
             complete(g);
         }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto dir = temp_dir();
        write_level(dir, 7);
        Harness game{dir};
        open_shop(game);
        // Read once the shop is open, so that the difference holds the reward alone.
        const std::int64_t before = game.records()["playerscores"]["totalcredits"];
        c.play(game);
        // A late reward gets a second to land; otherwise the cases that expect 0 could pass by
        // being read too early.
        game.advance(1000);
        EXPECT_EQ(game.records()["playerscores"]["totalcredits"].get<std::int64_t>() - before, c.paid);
    }
}

TEST(ShopVideoTest, ASkippedVideoGrantsNothing)
{
    Harness game{temp_dir()};
    open_shop(game);
    const json before = game.records();
    for (const char* button : {"free1", "free2", "free3"}) {
        game.tap(button);
        game.advance(2000);
        game.tap("videoskip");
        // The clock runs past the skipped video's natural end, so a completion still pending from
        // it would show up in the records.
        game.advance(video_ms);
    }
    const json after = game.records();
    for (const char* record : {"playerscores", "upgradetime", "luckytime"})
        EXPECT_EQ(after[record], before[record]) << record;
}

TEST(ShopVideoTest, AfterAVideoThatFailsToStartRowThreeGrantsOnlyLuckyOdds)
{
    Harness game{temp_dir()};
    open_shop(game);
    game.tap("free1");
    game.advance(100);
    game.ok({{"cmd", "service"}, {"name", "vungle"}, {"event", {{"type", "adStart"}, {"isError", true}}}});
    EXPECT_EQ(game.state()["alert"]["title"], "Error");
    game.ok({{"cmd", "alert"}, {"button", 1}});
    watch(game, "free3");
    game.advance(1000);
    EXPECT_EQ(game.game().adbonus, "lucky");
    EXPECT_TRUE(game.object("luckygroup")["visible"]);
    EXPECT_FALSE(game.object("doublegroup")["visible"]);
    // The failed press on free1 must be forgotten: if it lingered, the completion of free3's video
    // would start the double boost too.
    EXPECT_EQ(double_finish(game), 0);
}

TEST(ShopVideoTest, AFailingVideoProviderShowsTheErrorAlertAtEveryPress)
{
    auto options = testing::headless_options(temp_dir());
    options.settings["standins"]["fail"] = {"vungle"};
    Harness game{options};
    open_shop(game);
    for (int press = 0; press < 2; ++press) {
        game.tap("free2");
        game.advance(100);
        EXPECT_EQ(game.state()["alert"]["title"], "Error");
        // Dismissed here so that the title seen in the next round belongs to a new alert, not to
        // one left standing.
        game.ok({{"cmd", "alert"}, {"button", 1}});
    }
    EXPECT_EQ(game.records()["playerscores"]["totalcredits"], 2000);
}

TEST(ShopVideoTest, ClosingAfterAVideoGivesTheBannerBack)
{
    Harness game{temp_dir()};
    open_shop(game);
    watch(game, "free3");
    game.tap("close");
    EXPECT_EQ(game.game().engine.services().ads->current(), "admob");
}

TEST(ShopVideoTest, WithNoScoresDocumentTheShopOffersAndPaysOnTheDefaults)
{
    const auto dir = temp_dir();
    Harness game{dir};
    // Changes never saved: the shop's reread replaces them with the default record.
    game.game().stores.playerscores.level = 4;
    // Neither 4 nor 1234 may survive the opening: the offer is the level 1 amount, and the video
    // brings the default 2000 to 2100.
    game.game().stores.playerscores.totalcredits = 1234;
    open_shop(game);
    EXPECT_EQ(game.text("title2"), "Get $100");
    watch(game, "free2");
    EXPECT_EQ(game.records()["playerscores"]["totalcredits"], 2100);
    EXPECT_EQ(read_json(dir / "playerscores.json")["level"], 1);
}

} // namespace
} // namespace fg
