// Loading the records: defaults, broken documents, missing fields and the derived rule.
#include "tests/stores/store_fixture.hpp"

#include <sys/stat.h>
#include <unistd.h>

namespace fg::test {
namespace {

using LoadTest = StoreTest;
using nlohmann::json;

// Loads documents in every state a disk may hold them and compares the records with the defaults,
// the report on the console and the files left behind. Three outcomes are kept apart: an absent
// document or field silently gives defaults, a field of the wrong type costs only itself and
// leaves the file in place, and a document that is unusable as a whole is renamed aside. Most
// tests plant a file, load through a Stores and then look at both memory and disk. The virtual
// clock stands still unless moved, which makes derived times and the names of kept copies exact.
TEST_F(LoadTest, FirstRunWithoutDocumentsGivesDefaultsAndWritesNothing)
{
    Stores stores = make_stores();
    load_all(stores);

    EXPECT_EQ(stores.playerscores, PlayerScores{});
    EXPECT_EQ(stores.playerscores.totalcredits, 2000);
    EXPECT_EQ(stores.playerscores.level, 1);
    EXPECT_EQ(stores.playerscores.progressive, 200000);
    EXPECT_EQ(stores.gamesettings, (GameSettings{true, true, true}));
    EXPECT_EQ(stores.upgradetime, UpgradeTime{});
    EXPECT_EQ(stores.luckytime, LuckyTime{});
    // Unlike the other defaults this one depends on the clock: four hours, 14400 seconds, after
    // the load.
    EXPECT_EQ(stores.timeremaining.collecttime, start + 14400);
    EXPECT_FALSE(stores.progressivetimer.has_value());
    EXPECT_EQ(stores.fbtimer, 0);
    EXPECT_FALSE(stores.user.logged_in());
    EXPECT_TRUE(files().empty());
    // Not even a console line: on a first run an absent document is normal, not a fault.
    EXPECT_TRUE(log.pending().empty());

    // Until it is saved, each load counts four hours from its own moment.
    clock.jump(600);
    stores.load_timeremaining();
    EXPECT_EQ(stores.timeremaining.collecttime, start + 600 + 14400);
}

// What occupies the document's name. The last three are not regular files and need care: a
// directory cannot be read as text, opening a pipe without a writer would block, and a link to
// nowhere looks absent when followed although the name is taken.
enum class Occupant { text, directory, fifo, dangling_link };

// One unusable document; text is used only when the occupant is a text file.
struct BrokenCase {
    const char* label;
    const char* document;
    Occupant occupant;
    const char* text;
};

// Returns void because ASSERT_EQ leaves the function by a plain return; such a failure ends place,
// not the test that called it.
void place(const std::filesystem::path& path, const BrokenCase& c)
{
    if (c.occupant == Occupant::text)
        std::ofstream(path, std::ios::binary) << c.text;
    else if (c.occupant == Occupant::directory)
        std::filesystem::create_directory(path);
    else if (c.occupant == Occupant::fifo)
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    else
        std::filesystem::create_symlink(path.parent_path() / "nowhere", path);
}

// A document that cannot be read or parsed as its record loads as if it were absent, with
// one console line, and is moved aside unchanged (NAME.damaged-TIME) before any save can
// overwrite it.
TEST_F(LoadTest, ADocumentThatCannotBeReadIsKeptBesideItselfAndLoadsAsDefaults)
{
    // Some rows are valid JSON of the wrong shape: an array, or a string where an object is
    // needed. The exit stamp without its exittime belongs here too, since that record has no
    // default to fall back on, while missing fields of other records are simply filled in.
    const BrokenCase cases[] = {
        {"corrupt", "playerscores.json", Occupant::text, "{totalcredits: 5}"},
        {"truncated", "playerscores.json", Occupant::text, R"({"progressive":200000.5,"totalcr)"},
        {"empty", "playerscores.json", Occupant::text, ""},
        {"blank", "gamesettings.json", Occupant::text, "  \n"},
        {"array", "playerscores.json", Occupant::text, "[2000]"},
        {"user as text", "user.json", Occupant::text, R"("ann")"},
        {"no exittime", "progressivetimer.json", Occupant::text, R"({"exit":1})"},
        {"directory", "playerscores.json", Occupant::directory, ""},
        {"named pipe", "user.json", Occupant::fifo, ""},
        {"dangling link", "luckytime.json", Occupant::dangling_link, ""},
    };

    // Loaded from an empty directory with the same clock, this Stores shows what absence looks
    // like, including the defaults that depend on the time.
    TempDir empty;
    Stores reference(empty.path(), clock, log);
    load_all(reference);

    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A directory and log for each case, so that the counts and kept names of one cannot leak
        // into the next.
        TempDir own;
        const auto path = own.path() / c.document;
        place(path, c);
        OutwardLog own_log;
        Stores stores(own.path(), clock, own_log);
        std::vector<std::string> told;
        // Set before the first load, because that load is the one that moves the document and
        // tells about it.
        stores.set_on_damaged_document([&](const std::string& document, const std::string& kept_as) {
            told.push_back(document + " " + kept_as);
        });

        load_all(stores);
        // By now the name is free, so the second load sees an absent document and must neither
        // report nor call back again.
        load_all(stores);

        EXPECT_EQ(stores.records_json(), reference.records_json());
        ASSERT_EQ(own_log.pending().size(), 1u) << "reported once, nothing saved";
        // The suffix is the clock's time in seconds, for instance
        // playerscores.json.damaged-1700000000.
        const std::string kept_as = std::string(c.document) + ".damaged-" + std::to_string(start);
        EXPECT_EQ(told, std::vector<std::string>{std::string(c.document) + " " + kept_as});
        // symlink_status does not follow links, so a dangling link still in place would be
        // noticed; a check that follows it would call it absent.
        EXPECT_FALSE(std::filesystem::symlink_status(path).type() != std::filesystem::file_type::not_found)
            << "nothing left for a save to overwrite";
        // Only a text file has bytes to compare, and opening the kept pipe here would block the
        // test.
        if (c.occupant == Occupant::text) {
            std::ifstream in(own.path() / kept_as, std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.text);
        }
    }
}

// A value of the wrong type costs its own field only: that field takes its default, every
// other field of the document is kept, one console line names it, and the file stays.
TEST_F(LoadTest, AFieldOfTheWrongTypeTakesItsDefaultAndKeepsTheRest)
{
    // The rows show what counts as a wrong type: 77777.9 is not whole, 18446744073709551615 does
    // not fit a signed 64-bit integer, true is no number and 0 is no boolean. Even 1e400, too
    // large for a double, costs only its own field, so level 12 beside it is kept.
    const struct {
        const char* document;
        const char* text;
        const char* record;
        // Only the listed fields are compared. A null marks fbtimer, whose document is a bare
        // number with no fields to list.
        json expected; // the fields that must read so
    } cases[] = {
        {"playerscores.json", R"({"totalcredits":"lots","level":12,"progressive":250000.5})", "playerscores",
         {{"totalcredits", 2000}, {"level", 12}, {"progressive", 250000.5}}},
        {"playerscores.json", R"({"totalcredits":77777.9,"level":12})", "playerscores",
         {{"totalcredits", 2000}, {"level", 12}}},
        {"playerscores.json", R"({"totalcredits":1e400,"level":12})", "playerscores",
         {{"totalcredits", 2000}, {"level", 12}}},
        {"playerscores.json", R"({"totalcredits":18446744073709551615,"level":12})", "playerscores",
         {{"totalcredits", 2000}, {"level", 12}}},
        {"playerscores.json", R"({"totalcredits":77777,"level":1e12})", "playerscores",
         {{"totalcredits", 77777}, {"level", 1}}},
        {"playerscores.json", R"({"totalcredits":77777,"jackpot":true})", "playerscores",
         {{"totalcredits", 77777}, {"jackpot", 0}}},
        {"playerscores.json", R"({"totalcredits":77777,"progressive":1e999})", "playerscores",
         {{"totalcredits", 77777}, {"progressive", 200000}}},
        {"gamesettings.json", R"({"SoundFX":"off","GameMusic":false})", "gamesettings",
         {{"SoundFX", true}, {"GameMusic", false}}},
        {"gamesettings.json", R"({"GameMusic":0,"Notifications":false})", "gamesettings",
         {{"GameMusic", true}, {"Notifications", false}}},
        {"upgradetime.json", R"({"doublefinishtime":"soon"})", "upgradetime", {{"doublefinishtime", 0}}},
        {"luckytime.json", R"({"luckyfinishtime":{}})", "luckytime", {{"luckyfinishtime", 0}}},
        {"timeremaining.json", R"({"collecttime":[1]})", "timeremaining", {{"collecttime", start + 14400}}},
        {"fbtimer.json", R"({"fbtimer":1})", "fbtimer", nullptr},
        {"fbtimer.json", R"("1700000000")", "fbtimer", nullptr},
        {"user.json", R"({"name":"ann","id":7,"scoreId":"s1"})", "user", {{"name", "ann"}, {"scoreId", "s1"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TempDir own;
        std::ofstream(own.path() / c.document, std::ios::binary) << c.text;
        OutwardLog own_log;
        Stores stores(own.path(), clock, own_log);
        load_all(stores);
        // Loading again finds the same bad field, since the file was not moved, yet it must not be
        // reported a second time.
        load_all(stores);
        const json record = stores.records_json()[c.record];
        if (c.expected.is_null())
            EXPECT_EQ(record, 0);
        else
            for (const auto& [field, value] : c.expected.items())
                EXPECT_EQ(record[field], value) << field;
        ASSERT_EQ(own_log.pending().size(), 1u) << "reported once";
        EXPECT_NE(own_log.pending().front().at("line").get<std::string>().find(c.document), std::string::npos);
        std::ifstream in(own.path() / c.document, std::ios::binary);
        // The text is untouched, because a load only corrects the record in memory and the next
        // save writes the repaired value.
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.text) << "left for the next save";
    }
}

// A document damaged at every start keeps only its newest few copies.
TEST_F(LoadTest, OnlyTheNewestDamagedCopiesAreKept)
{
    // Five rounds at start to start + 4 would leave five copies; the oldest two go and those of
    // start + 2, + 3 and + 4 remain.
    Stores stores = make_stores();
    for (int start_again = 0; start_again < 5; ++start_again) {
        write_text("playerscores.json", "{broken " + std::to_string(start_again));
        stores.load_playerscores();
        // Copies are named by the second, so without this step all rounds would ask for the same
        // name.
        clock.jump(1);
    }
    const auto names = files();
    EXPECT_EQ(names, (std::vector<std::string>{"playerscores.json.damaged-" + std::to_string(start + 2),
                                               "playerscores.json.damaged-" + std::to_string(start + 3),
                                               "playerscores.json.damaged-" + std::to_string(start + 4)}));
    EXPECT_EQ(read_text("playerscores.json.damaged-" + std::to_string(start + 4)), "{broken 4");
}

// Root reads any file whatever its mode, so this case only means something for a user.
TEST_F(LoadTest, UnreadableDocumentLoadsAsDefault)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "running as root: file modes do not stop reads";
    write_text("playerscores.json", R"({"totalcredits":5})");
    // Without any permissions the file cannot be opened, but renaming it needs rights on the
    // directory only, so it can still be moved aside.
    std::filesystem::permissions(dir.path() / "playerscores.json", std::filesystem::perms::none);
    Stores stores = make_stores();
    // A value that is neither in the document nor a default, so that a load which left the record
    // alone would be caught.
    stores.playerscores.totalcredits = 77;

    stores.load_playerscores();
    // The save comes right after the failed read, the moment at which the unread document would be
    // lost had it stayed under its name.
    stores.save_playerscores();

    EXPECT_EQ(stores.playerscores, PlayerScores{});
    EXPECT_EQ(console_lines().size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / ("playerscores.json.damaged-" + std::to_string(start))))
        << "kept, not overwritten by the save";
}

TEST_F(LoadTest, BrokenDocumentLeavesTheOthersAlone)
{
    write_text("playerscores.json", "{broken");
    write_text("gamesettings.json", R"({"SoundFX":false,"GameMusic":true,"Notifications":false})");
    Stores stores = make_stores();

    load_all(stores);

    // All three flags come from the document, false, true, false, though a broken one was loaded
    // just before it.
    EXPECT_EQ(stores.gamesettings, (GameSettings{false, true, false}));
    EXPECT_EQ(read_text("playerscores.json.damaged-" + std::to_string(start)), "{broken");
}

TEST_F(LoadTest, FaultIsReportedAgainOnlyAfterTheDocumentWasRepaired)
{
    Stores stores = make_stores();
    write_text("user.json", "nonsense");
    stores.load_user();
    stores.load_user();
    write_text("user.json", "{}");
    stores.load_user();
    write_text("user.json", "nonsense");
    stores.load_user();

    // One line for the first bad document and one for the last. The second load adds nothing, and
    // the good "{}" in between makes the later fault a new one.
    EXPECT_EQ(console_lines().size(), 2u);
}

TEST_F(LoadTest, PlayerscoresWithoutJackpotAndWheelrotationReadThemAsZero)
{
    write_text("playerscores.json",
               R"({"progressive":250000.25,"totalcredits":5000,"levelprogress":0.37,"level":12})");
    Stores stores = make_stores();
    // Both start at other values than zero, so a load that only overwrote the fields it found
    // would leave 1 and 90 behind.
    stores.playerscores.jackpot = 1;
    stores.playerscores.wheelrotation = 90;

    stores.load_playerscores();

    EXPECT_EQ(stores.playerscores, (PlayerScores{250000.25, 5000, 0.37, 12, 0, 0}));
    EXPECT_TRUE(console_lines().empty());
}

// Missing or null fields take their own defaults; the rest of the document still counts.
TEST_F(LoadTest, MissingFieldsTakeTheirDefaults)
{
    // A null counts as missing, so level becomes 1 without the console line that a text or a
    // boolean there would cause.
    write_text("playerscores.json", R"({"totalcredits":5000,"level":null})");
    write_text("gamesettings.json", R"({"SoundFX":false})");
    write_text("timeremaining.json", "{}");
    // The unknown password key is ignored without a report and has no place in the loaded record.
    write_text("user.json", R"({"name":"ann","password":"secret"})");
    Stores stores = make_stores();

    load_all(stores);

    PlayerScores expected;
    expected.totalcredits = 5000;
    EXPECT_EQ(stores.playerscores, expected);
    EXPECT_EQ(stores.gamesettings, (GameSettings{false, true, true}));
    EXPECT_EQ(stores.timeremaining.collecttime, start + 14400);
    EXPECT_EQ(stores.user, (User{std::nullopt, "ann", std::nullopt}));
    EXPECT_TRUE(console_lines().empty());
}

// Other writers may spell whole numbers as reals; their value is what counts.
TEST_F(LoadTest, WholeNumbersWrittenAsRealsAreAccepted)
{
    // The value must still be whole: 2.5e3 is exactly 2500 and passes, while the 77777.9 in the
    // table of wrong types does not.
    write_text("playerscores.json", R"({"totalcredits":2.5e3,"level":3.0})");
    write_text("fbtimer.json", "1.7e9");
    Stores stores = make_stores();

    stores.load_playerscores();
    stores.load_fbtimer();

    EXPECT_EQ(stores.playerscores.totalcredits, 2500);
    EXPECT_EQ(stores.playerscores.level, 3);
    EXPECT_EQ(stores.fbtimer, 1'700'000'000);
}

TEST_F(LoadTest, LoadReplacesTheWholeRecord)
{
    write_text("user.json", R"({"name":"ann"})");
    Stores stores = make_stores();
    stores.user = User{"u1", "bob", "s1"};

    stores.load_user();

    // Fields absent from the document are emptied, not kept from memory; otherwise ann would carry
    // the id and scoreId of bob.
    EXPECT_EQ(stores.user, (User{std::nullopt, "ann", std::nullopt}));
}

TEST_F(LoadTest, RemainingTimeIsDerivedFromTheFinishTimeAtEachLoad)
{
    // The remaining time is the finish time minus now, whatever the document stored: with a finish
    // at start - 50 the stored 999 gives way to -50. The extremes are replaced by 0 first, since
    // subtracting the present from INT64_MIN would overflow.
    const struct {
        std::int64_t finish;
        std::int64_t stored_remaining;
        std::int64_t loaded_finish;
        std::int64_t remaining;
    } cases[] = {
        {start + 3600, 0, start + 3600, 3600}, // running
        {start - 50, 999, start - 50, -50},    // expired while away: inactive, negative
        {0, 0, 0, -start},                     // never ran: hugely negative
        {INT64_MIN, 0, 0, -start},             // not a time: the field's default
        {INT64_MAX, 0, 0, -start},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.finish);
        write_text("upgradetime.json", nlohmann::json{{"doublefinishtime", c.finish},
                                                      {"doubleremainingtime", c.stored_remaining}}.dump());
        // The lucky document is written without a remaining time, and both records must still come
        // out alike.
        write_text("luckytime.json", nlohmann::json{{"luckyfinishtime", c.finish}}.dump());
        Stores stores = make_stores();

        stores.load_upgradetime();
        stores.load_luckytime();

        EXPECT_EQ(stores.upgradetime, (UpgradeTime{c.loaded_finish, c.remaining}));
        EXPECT_EQ(stores.luckytime, (LuckyTime{c.loaded_finish, c.remaining}));
    }
}

TEST_F(LoadTest, DefaultBoostIsNotDerived)
{
    Stores stores = make_stores();
    stores.load_upgradetime();
    // With no document the remaining time stays at its plain default 0, whereas a document holding
    // a finish time of 0 gives -1700000000.
    EXPECT_EQ(stores.upgradetime.doubleremainingtime, 0);
}

TEST_F(LoadTest, UserDocumentDecidesLoginAndUpload)
{
    // Login needs both id and name, and an upload needs scoreId as well. The third row has a
    // scoreId but no name, so it allows neither.
    const struct {
        const char* text;
        bool logged_in;
        bool can_upload;
    } cases[] = {
        {"{}", false, false},
        {R"({"name":"ann"})", false, false},
        {R"({"id":"u1","scoreId":"s1"})", false, false},
        {R"({"id":"u1","name":"ann"})", true, false},
        {R"({"id":"u1","name":"ann","scoreId":"s1"})", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        write_text("user.json", c.text);
        Stores stores = make_stores();
        stores.load_user();
        EXPECT_EQ(stores.user.logged_in(), c.logged_in);
        EXPECT_EQ(stores.user.can_upload(), c.can_upload);
    }
}

} // namespace
} // namespace fg::test
