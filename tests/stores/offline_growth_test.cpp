// The jackpot's growth while away and the exit stamp it is measured from.
#include "tests/stores/store_fixture.hpp"

namespace fg::test {
namespace {

using GrowthTest = StoreTest;

TEST_F(GrowthTest, AnHourAwayAddsExactly360AndMovesTheStampToNow)
{
    Stores stores = make_stores();
    stores.stampExitTime();
    // Clears the save made by stampExitTime, so that the list checked below names only the saves
    // of the growth.
    log.take();
    clock.jump(3600);
    Stores resumed = make_stores();
    resumed.load_playerscores();

    resumed.applyOfflineGrowth();

    EXPECT_EQ(resumed.playerscores.progressive, 200360);
    ASSERT_TRUE(resumed.progressivetimer);
    EXPECT_EQ(resumed.progressivetimer->exittime, start + 3600);
    EXPECT_EQ(saved_documents(), (std::vector<std::string>{"playerscores.json", "progressivetimer.json"}));
    EXPECT_EQ(nlohmann::json::parse(read_text("progressivetimer.json")).at("exittime"), start + 3600);

    // The seconds already counted are not counted again.
    clock.jump(10);
    resumed.applyOfflineGrowth();
    // Ten seconds add 1; counting from the first stamp again would have added 361.
    EXPECT_EQ(resumed.playerscores.progressive, 200361);
}

TEST_F(GrowthTest, DoesNothingBeforeTheFirstStamp)
{
    Stores stores = make_stores();
    clock.jump(3600);

    stores.applyOfflineGrowth();

    EXPECT_EQ(stores.playerscores.progressive, 200000);
    EXPECT_FALSE(stores.progressivetimer);
    EXPECT_TRUE(files().empty());
}

// The record in memory does not count: only a stamp that reached the document does.
TEST_F(GrowthTest, UsesTheDocumentNotAnEarlierRecordInMemory)
{
    Stores stores = make_stores();
    // If this stamp were used, the hour would bring the jackpot to 200360.
    stores.progressivetimer = ProgressiveTimer{start - 3600};
    stores.applyOfflineGrowth();
    EXPECT_EQ(stores.playerscores.progressive, 200000);

    write_text("progressivetimer.json", "{not json");
    stores.applyOfflineGrowth();
    EXPECT_EQ(stores.playerscores.progressive, 200000);
    EXPECT_EQ(stores.progressivetimer->exittime, start - 3600);
}

TEST_F(GrowthTest, AClockSetBackNeverShrinksTheJackpot)
{
    // The stamp lies two hours ahead, which taken literally would be a growth of -720. The jackpot
    // keeps even its fraction, and the stamp comes back to the present so that later growth counts
    // from there.
    write_text("progressivetimer.json", nlohmann::json{{"exittime", start + 7200}}.dump());
    Stores stores = make_stores();
    stores.playerscores.progressive = 200000.49;

    stores.applyOfflineGrowth();

    EXPECT_EQ(stores.playerscores.progressive, 200000.49);
    EXPECT_EQ(stores.progressivetimer->exittime, start);
}

TEST_F(GrowthTest, AbsentDocumentLeavesTheProgressivetimerAsItIs)
{
    Stores stores = make_stores();
    stores.stampExitTime();
    std::filesystem::remove(dir.path() / "progressivetimer.json");

    stores.load_progressivetimer();

    ASSERT_TRUE(stores.progressivetimer);
    EXPECT_EQ(stores.progressivetimer->exittime, start);
}

} // namespace
} // namespace fg::test
