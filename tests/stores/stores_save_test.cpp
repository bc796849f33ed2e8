// Saving the records: what reaches the document, and what a failed save does.
#include "tests/stores/store_fixture.hpp"

namespace fg::test {
namespace {

using SaveTest = StoreTest;

// Writes the records through a Stores object and checks the documents on disk, mostly by reading
// them back into a second Stores or by parsing the raw text. Each test builds its Stores over the
// fixture's folder, clock and log, so the documents are what passes from one object to the next.
// The failure test takes the folder away and gives it back, to show that a save neither throws nor
// loses the record in memory.
void save_all(Stores& stores)
{
    stores.save_playerscores();
    stores.save_gamesettings();
    stores.save_upgradetime();
    stores.save_luckytime();
    stores.save_timeremaining();
    stores.save_progressivetimer();
    stores.save_fbtimer();
    stores.save_user();
}

TEST_F(SaveTest, EveryRecordReadsBackAsSaved)
{
    Stores stores = make_stores();
    // 0.1 + 0.2 is not exactly 0.3 as a double, so this value survives only if all its digits are
    // written; 987654321012 does not fit in 32 bits.
    stores.playerscores = {212345.67, 987654321012, 0.1 + 0.2, 42, 337.5, 1};
    stores.gamesettings = {false, true, false};
    stores.upgradetime = {start + 100, 100};
    stores.luckytime = {start + 7200, 7200};
    stores.timeremaining = {start + 5};
    stores.progressivetimer = ProgressiveTimer{start - 60};
    stores.fbtimer = start + 86400;
    stores.user = {"u1", "ann", "s1"};
    save_all(stores);
    const nlohmann::json saved = stores.records_json();

    // Built anew, so the saved values can reach it only through the documents.
    Stores fresh = make_stores();
    load_all(fresh);

    EXPECT_EQ(fresh.records_json(), saved);
    EXPECT_EQ(saved_documents().size(), 8u);
    EXPECT_TRUE(console_lines().empty());
}

TEST_F(SaveTest, JackpotCentsSurviveManySavesAndLoads)
{
    Stores stores = make_stores();
    stores.playerscores.progressive = 200000.49;
    // The comparison below is exact, so even a tiny rounding in one save or load would show after
    // 200 rounds.
    for (int round = 0; round < 200; ++round) {
        stores.save_playerscores();
        stores.load_playerscores();
    }
    EXPECT_EQ(stores.playerscores.progressive, 200000.49);
}

TEST_F(SaveTest, WholesAreWrittenAsIntegersAndFbtimerAsABareNumber)
{
    Stores stores = make_stores();
    stores.playerscores.progressive = 200000;
    stores.fbtimer = start;
    stores.user = {};
    stores.save_playerscores();
    stores.save_fbtimer();
    stores.save_user();

    const auto scores = nlohmann::json::parse(read_text("playerscores.json"));
    for (const char* key : {"totalcredits", "level", "jackpot"})
        EXPECT_TRUE(scores.at(key).is_number_integer()) << key;
    EXPECT_TRUE(scores.at("progressive").is_number_float());
    EXPECT_EQ(read_text("fbtimer.json"), std::to_string(start));
    EXPECT_EQ(read_text("user.json"), "{}");
}

TEST_F(SaveTest, SavesLeaveOnlyTheDocumentsBehind)
{
    Stores stores = make_stores();
    stores.stampExitTime();
    for (int round = 0; round < 20; ++round)
        save_all(stores);

    // The whole listing is compared, order included, so one leftover temporary file fails the
    // test.
    EXPECT_EQ(files(), (std::vector<std::string>{"fbtimer.json", "gamesettings.json", "luckytime.json",
                                                 "playerscores.json", "progressivetimer.json",
                                                 "timeremaining.json", "upgradetime.json", "user.json"}));
}

TEST_F(SaveTest, FailedSaveKeepsTheRecordAndIsReportedOnceToTheConsole)
{
    const auto documents = dir.path() / "documents";
    std::filesystem::create_directory(documents);
    Stores stores(documents, clock, log);
    stores.playerscores.totalcredits = 4321;
    // Removes only an empty folder, so this has to come before anything is saved in it.
    std::filesystem::remove(documents);

    EXPECT_NO_THROW(stores.save_playerscores());
    EXPECT_NO_THROW(stores.save_playerscores());

    EXPECT_EQ(stores.playerscores.totalcredits, 4321);
    EXPECT_TRUE(saved_documents().empty());
    // Two failed saves give one line; the assertion stops the test before it indexes an empty
    // list.
    ASSERT_EQ(console_lines().size(), 1u);
    EXPECT_NE(console_lines()[0].find("playerscores.json"), std::string::npos);

    std::filesystem::create_directory(documents);
    stores.save_playerscores();
    EXPECT_EQ(saved_documents(), std::vector<std::string>{"playerscores.json"});
}

TEST_F(SaveTest, RecordsJsonShowsEmptyRecordsAsTheStoresWriteThem)
{
    Stores stores = make_stores();
    const nlohmann::json state = stores.records_json();

    EXPECT_EQ(state.at("progressivetimer"), nlohmann::json::object());
    EXPECT_EQ(state.at("user"), nlohmann::json::object());
    EXPECT_EQ(state.at("fbtimer"), 0);
    EXPECT_EQ(state.at("playerscores").at("totalcredits"), 2000);
    EXPECT_EQ(state.at("gamesettings").at("SoundFX"), true);
    EXPECT_EQ(state.size(), 8u);
}

} // namespace
} // namespace fg::test
