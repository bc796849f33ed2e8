// The achievements list, worked out from the stored player record at each opening.
#include "screens/achievements/goals.hpp"
#include "tests/screens/screens_fixture.hpp"

#include <gtest/gtest.h>

#include <set>

namespace fg {
namespace {

using nlohmann::json;
using namespace testing;

// Opens the achievements list on prepared player records and checks which of its 24 goals are
// marked as reached. This helper builds a record, which a test writes to playerscores.json; the
// game is then started on that directory, the list is opened, and the marks are read back from the
// game's state. The defaults here lie below every goal, so a test raises one value and sees the
// goals of that value alone. Later tests cover reopening the list after the document has changed,
// and scrolling.
json scores(std::int64_t credits, int level = 1, double progressive = 200000, int jackpot = 0)
{
    return {{"progressive", progressive}, {"totalcredits", credits}, {"levelprogress", 0},
            {"level", level},             {"wheelrotation", 0},       {"jackpot", jackpot}};
}

// Each row holds two marks, reachedN and unreachedN, of which one is visible. The row number is
// returned when the reached mark shows; a row with both or neither fails the check whichever goal
// is being tested.
std::set<int> reached_goals(Harness& game)
{
    std::set<int> reached;
    const json objects = game.state()["objects"];
    for (int k = 1; k <= 24; ++k) {
        const bool on = objects["reached" + std::to_string(k)]["visible"];
        const bool off = objects["unreached" + std::to_string(k)]["visible"];
        EXPECT_NE(on, off) << "exactly one mark shows in row " << k;
        if (on)
            reached.insert(k);
    }
    return reached;
}

// The list must be opened from the main menu, and time has to be advanced after the tap before its
// objects are read.
void open_achievements(Harness& game)
{
    game.tap("achievements");
    game.advance(300);
}

TEST(AchievementsTest, ANewPlayerHasReachedNothingAndSeesEveryGoal)
{
    Harness game{temp_dir()};
    open_achievements(game);
    EXPECT_TRUE(reached_goals(game).empty());
    EXPECT_EQ(game.text("goal1"), "Win the Jackpot");
    EXPECT_EQ(game.text("goal10"), "Reach Level 1000");
    EXPECT_EQ(game.text("goal11"), "Have a bank roll of $10,000");
    EXPECT_EQ(game.text("goal24"), "Reach the Jackpot of $5,000,000");
}

// Goal 1 depends on the jackpot count, 2 to 10 on the level, 11 to 17 on the credits and 18 to 24
// on the progressive amount. The pairs around a limit show that the limit itself counts: 10,000
// credits reach goal 11 and 9,999 do not.
TEST(AchievementsTest, GoalsAreInclusiveThresholdsOfTheStoredRecord)
{
    const struct {
        json record;
        std::set<int> reached;
    } cases[] = {
        {scores(10'000), {11}},
        {scores(9'999), {}},
        {scores(2000, 10), {2}},
        {scores(2000, 9), {}},
        {scores(2000, 1000), {2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {scores(500'000'000), {11, 12, 13, 14, 15, 16, 17}},
        {scores(2000, 1, 299'999.99), {}},
        {scores(2000, 1, 300'000), {18}},
        {scores(2000, 1, 5'000'000), {18, 19, 20, 21, 22, 23, 24}},
        {scores(2000, 1, 200000, 1), {1}},
    };
    for (const auto& c : cases) {
        // A new directory for each case keeps anything the previous game saved out of the next
        // one.
        const auto dir = temp_dir();
        write_document(dir, "playerscores.json", c.record);
        Harness game{dir};
        open_achievements(game);
        EXPECT_EQ(reached_goals(game), c.reached) << c.record.dump();
    }
}

TEST(AchievementsTest, EachOpeningRereadsTheDocumentSoFallenCreditsLoseTheirGoal)
{
    const auto dir = temp_dir();
    write_document(dir, "playerscores.json", scores(150'000));
    Harness game{dir};
    open_achievements(game);
    // 150,000 credits reach two goals; the 50,000 written below keep only the first, so goals can
    // be lost again.
    EXPECT_EQ(reached_goals(game), (std::set<int>{11, 12}));
    game.tap("close");
    game.advance(300);
    EXPECT_EQ(game.state()["overlay"], nullptr);

    write_document(dir, "playerscores.json", scores(50'000));
    game.game().stores.playerscores.totalcredits = 900'000; // unsaved: the opening replaces it
    open_achievements(game);
    EXPECT_EQ(reached_goals(game), (std::set<int>{11}));
    // The 900,000 in memory is gone and the stored 50,000 has taken its place, so the list and the
    // player's record agree after an opening.
    EXPECT_EQ(game.records()["playerscores"]["totalcredits"], 50'000);
}

TEST(AchievementsTest, TheHeaderStaysWhileTheRowsScrollBeneathIt)
{
    Harness game{temp_dir()};
    open_achievements(game);
    // Positions are taken before the drag, because the checks below compare against them and not
    // against fixed coordinates.
    const json header = game.object("goalheader"), title = game.object("goaltitle"), row = game.object("goal5");
    game.ok({{"cmd", "drag"}, {"id", "goallist"}, {"dy", -200}});
    game.advance(400);
    EXPECT_NEAR(game.object("goal5")["y"].get<double>(), row["y"].get<double>() - 200, 1e-6);
    EXPECT_EQ(game.object("goalheader")["y"], header["y"]);
    EXPECT_EQ(game.object("goaltitle"), title);
    EXPECT_LT(game.object("goal1")["y"].get<double>(), header["y"].get<double>())
        << "the first row has gone under the header band";

    // A drag far longer than the last one takes the list to its end, where goal 24 must stand no
    // lower than 95% of the content height.
    game.ok({{"cmd", "drag"}, {"id", "goallist"}, {"dy", -5000}});
    game.advance(400);
    const double H = game.state()["contentHeight"];
    EXPECT_LE(game.object("goal24")["y"].get<double>(), 0.95 * H) << "the last row can be brought into view";
    game.tap("close");
    game.advance(300);
    EXPECT_EQ(game.state()["overlay"], nullptr);
}

} // namespace
} // namespace fg
