/*
 * Sends ad events to a test game under the service name vungle and checks what the player gets. A
 * test sets adbonus to the chosen reward, raises video_awaited, delivers the event, then reads the
 * result from the records in memory, the documents on disk, the log of saves or the screen
 * objects. In these tests an adView event that completed without error pays coins by level, or 300
 * seconds of the double or lucky boost.
 */
#include "tests/advertising/ad_log.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>

namespace fg {
namespace {

using nlohmann::json;
using testing::deliver;
using testing::Harness;
using testing::temp_dir;

// The wall-clock second at which the test game starts; expected finish times are written as
// offsets from it.
constexpr std::int64_t start = 1'700'000'000;
const json completed = {{"type", "adView"}, {"isError", false}, {"isCompletedView", true}};

// Reads the document from disk, so a check through it proves the save and not just the record in
// memory. An absent file makes the parse throw, which fails the test.
json read_json(const std::filesystem::path& file)
{
    std::ifstream in(file);
    return json::parse(in);
}

// Keeps log order and repeats, so comparing the whole list also catches a document saved twice.
std::vector<std::string> saves(const json& events)
{
    std::vector<std::string> documents;
    for (const auto& e : events)
        if (e["kind"] == "save")
            documents.push_back(e["document"]);
    return documents;
}

// At level 7 the video pays 7 times 100, so the starting 2000 becomes 2700. The displays read the
// file, so finding 2700 there shows that the save comes before both refreshes.
TEST(VideoRewardTest, ACoinsVideoAtLevelSevenAdds700SavesAndRefreshesBothDisplays)
{
    const auto dir = temp_dir();
    Harness game{dir};
    Game& g = game.game();
    g.stores.playerscores.level = 7;
    std::vector<std::string> refreshed;
    // Each display reads the saved balance, as the real screens reload it.
    auto shown_balance = [&](const char* screen) {
        refreshed.push_back(std::string(screen) + " " + read_json(dir / "playerscores.json")["totalcredits"].dump());
    };
    g.set_updatemainmenu([&] { shown_balance("menu"); });
    g.set_updatescores([&] { shown_balance("machine"); });
    g.adbonus = "coins";
    g.video_awaited = true; // the shop asked for a video
    // Taking the log empties it, so the list of saves below covers the delivery alone.
    game.log();
    deliver(game, "vungle", completed);
    EXPECT_EQ(game.records()["playerscores"]["totalcredits"], 2700);
    EXPECT_EQ(refreshed, (std::vector<std::string>{"menu 2700", "machine 2700"}));
    EXPECT_EQ(saves(game.log()), std::vector<std::string>{"playerscores.json"});
}

// The grant must not depend on a display: with both callbacks empty, level 1 still pays 100,
// giving 2100.
TEST(VideoRewardTest, ACoinsVideoWithNeitherScreenBuiltStillPays)
{
    Harness game{temp_dir()};
    game.game().set_updatemainmenu({});
    game.game().set_updatescores({});
    game.game().adbonus = "coins";
    game.game().video_awaited = true; // the shop asked for a video
    deliver(game, "vungle", completed);
    EXPECT_EQ(game.records()["playerscores"]["totalcredits"], 2100);
}

// The menu is refreshed before the machine, so its exception has to be contained for the second
// callback to run at all.
TEST(VideoRewardTest, AFailingMenuRefreshLeavesTheGrantAndTheMachinesRefresh)
{
    Harness game{temp_dir()};
    Game& g = game.game();
    bool machine_refreshed = false;
    g.set_updatemainmenu([] { throw std::runtime_error("menu half gone"); });
    g.set_updatescores([&] { machine_refreshed = true; });
    g.adbonus = "coins";
    g.video_awaited = true; // the shop asked for a video
    deliver(game, "vungle", completed);
    EXPECT_TRUE(machine_refreshed);
    EXPECT_EQ(game.records()["playerscores"]["totalcredits"], 2100);
}

struct NoGrantCase {
    const char* name;
    const char* adbonus;
    json event;
};

// The test library finds this by argument lookup and prints the case name where it would otherwise
// dump the struct's bytes.
void PrintTo(const NoGrantCase& c, std::ostream* os) { *os << c.name; }

class NoGrantTest : public ::testing::TestWithParam<NoGrantCase> {};

TEST_P(NoGrantTest, ChangesNoRecordAndSavesNothing)
{
    Harness game{temp_dir()};
    game.advance(1000); // past the boosts' first tick, which writes their documents
    game.game().adbonus = GetParam().adbonus;
    game.game().video_awaited = true; // the shop asked for a video
    // Copied after that first tick, so the boost documents already hold their settled values and a
    // difference later points to the event.
    const json before = game.records();
    game.log();
    deliver(game, "vungle", GetParam().event);
    // Lets the boosts tick once more, since a boost granted by mistake could also show itself or
    // save on the next tick.
    game.advance(1000);
    EXPECT_EQ(game.records()["playerscores"], before["playerscores"]);
    EXPECT_EQ(game.records()["upgradetime"], before["upgradetime"]);
    EXPECT_EQ(game.records()["luckytime"], before["luckytime"]);
    EXPECT_TRUE(saves(game.log()).empty());
    EXPECT_FALSE(game.object("doublegroup")["visible"]);
    EXPECT_FALSE(game.object("luckygroup")["visible"]);
}

// The cases each break one condition of a grant. Three views were closed early, one carries an
// error, and two events are not adView at all, one of them even with isCompletedView true. The
// last two are completed views whose adbonus names no reward: empty, or "gems".
INSTANTIATE_TEST_SUITE_P(
    Events, NoGrantTest,
    ::testing::Values(
        NoGrantCase{
            "closedEarlyDouble", "double", {{"type", "adView"}, {"isError", false}, {"isCompletedView", false}}},
        NoGrantCase{"closedEarlyLucky", "lucky", {{"type", "adView"}, {"isError", false}, {"isCompletedView", false}}},
        NoGrantCase{"closedEarlyCoins", "coins", {{"type", "adView"}, {"isError", false}, {"isCompletedView", false}}},
        NoGrantCase{"viewWithError", "coins", {{"type", "adView"}, {"isError", true}, {"isCompletedView", true}}},
        NoGrantCase{"startedFine", "double", {{"type", "adStart"}, {"isError", false}}},
        NoGrantCase{"otherEvent", "lucky", {{"type", "adClick"}, {"isCompletedView", true}}},
        NoGrantCase{"nothingChosen", "", completed}, NoGrantCase{"unknownReward", "gems", completed}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(VideoRewardTest, AVideoThatCannotStartShowsTheErrorAlertAndGrantsNothing)
{
    Harness game{temp_dir()};
    game.game().adbonus = "coins";
    game.game().video_awaited = true; // the shop asked for a video
    deliver(game, "vungle", {{"type", "adStart"}, {"isError", true}});
    EXPECT_EQ(game.state()["alert"], (json{{"title", "Error"},
                                           {"message", "There was an error loading the ad. Try again later."},
                                           {"buttons", {"OK"}}}));
    // Buttons count from 1, so this presses OK; the answer must clear the alert.
    game.ok({{"cmd", "alert"}, {"button", 1}});
    EXPECT_EQ(game.state()["alert"], nullptr);
    EXPECT_EQ(game.records()["playerscores"]["totalcredits"], 2000);
}

// The first video ends the boost at start + 300 and the second, 10 seconds later, moves that end
// to start + 600. After 11 seconds 589 are left, shown as 0:09:49.
TEST(VideoRewardTest, TwoDoubleVideosInARowAdd300SecondsEachToOneRunningBoost)
{
    Harness game{temp_dir()};
    game.game().adbonus = "double";
    game.game().video_awaited = true; // the shop asked for a video
    deliver(game, "vungle", completed);
    game.advance(10'000);
    game.game().video_awaited = true;
    deliver(game, "vungle", completed);
    game.advance(1000);
    EXPECT_EQ(game.records()["upgradetime"]["doublefinishtime"], start + 600);
    EXPECT_EQ(game.text("doublebonustxt"), "0:09:49");
    EXPECT_FALSE(game.object("luckygroup")["visible"]);
}

TEST(VideoRewardTest, ALuckyVideoStartsFiveMinutesOfLuckyOddsOnly)
{
    const auto dir = temp_dir();
    Harness game{dir};
    game.game().adbonus = "lucky";
    game.game().video_awaited = true; // the shop asked for a video
    deliver(game, "vungle", completed);
    // Read before any time passes, so the grant itself must have saved the document, not a later
    // tick.
    EXPECT_EQ(read_json(dir / "luckytime.json")["luckyfinishtime"], start + 300);
    game.advance(1000);
    EXPECT_TRUE(game.object("luckygroup")["visible"]);
    EXPECT_FALSE(game.object("doublegroup")["visible"]);
}

} // namespace
} // namespace fg
