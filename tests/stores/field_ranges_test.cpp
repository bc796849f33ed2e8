// A well-formed document may still hold values the game cannot play with; each such field
// takes its default, the others are kept, and the console names the document and field once.
#include "tests/stores/store_fixture.hpp"

#include <nlohmann/json.hpp>

namespace fg::test {
namespace {

using nlohmann::json;

// Writes documents with out-of-range values, loads them through a Stores, and compares the fields
// with their defaults and the console lines with what was rejected. The later tests go the other
// way: they save extreme records and load them with a second Stores on the same directory, as the
// next start would. Reading and writing treat a bad value differently, since a load falls back to
// the default while a save cuts to the nearest limit. The log is shared within a test, so it is
// emptied before the lines are counted.
class FieldRangeTest : public StoreTest {};

TEST_F(FieldRangeTest, AValueOutsideItsRangeTakesTheFieldsDefault)
{
    const PlayerScores d;
    // Several rows sit right on an edge: levelprogress 1 and wheelrotation 360 are already
    // outside, while 0 is too low for level. 9e18 still fits a signed 64-bit integer, so it is
    // refused for its size and not for its type. A refused debt of -40 must leave the credits at
    // 777, not 737.
    const struct {
        const char* field;
        json value;
        std::function<bool(const PlayerScores&)> defaulted;
    } cases[] = {
        {"level", -5, [&](const PlayerScores& p) { return p.level == d.level; }},
        {"level", 0, [&](const PlayerScores& p) { return p.level == d.level; }},
        {"totalcredits", -1, [&](const PlayerScores& p) { return p.totalcredits == d.totalcredits; }},
        {"totalcredits", 9'000'000'000'000'000'000ull, [&](const PlayerScores& p) { return p.totalcredits == d.totalcredits; }},
        {"levelprogress", 1, [&](const PlayerScores& p) { return p.levelprogress == d.levelprogress; }},
        {"levelprogress", -0.01, [&](const PlayerScores& p) { return p.levelprogress == d.levelprogress; }},
        {"progressive", -3, [&](const PlayerScores& p) { return p.progressive == d.progressive; }},
        {"progressive", 1e300, [&](const PlayerScores& p) { return p.progressive == d.progressive; }},
        {"wheelrotation", 360, [&](const PlayerScores& p) { return p.wheelrotation == d.wheelrotation; }},
        {"jackpot", 2, [&](const PlayerScores& p) { return p.jackpot == d.jackpot; }},
        {"owedcredits", -40, [&](const PlayerScores& p) { return p.totalcredits == 777; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.value.dump());
        // A valid document whose values differ from the defaults; the case then spoils one field,
        // so a kept field and a defaulted one can be told apart.
        json document = {{"progressive", 1234.5}, {"totalcredits", 777}, {"levelprogress", 0.5},
                         {"level", 7},            {"wheelrotation", 90}, {"jackpot", 1}};
        document[c.field] = c.value;
        write_text("playerscores.json", document.dump());
        log.take();
        Stores stores = make_stores();
        stores.load_playerscores();
        // The second load meets the same bad value in the same Stores and must stay silent.
        stores.load_playerscores();
        EXPECT_TRUE(c.defaulted(stores.playerscores));
        if (std::string(c.field) != "totalcredits") {
            EXPECT_EQ(stores.playerscores.totalcredits, 777) << "the other fields are kept";
        }
        if (std::string(c.field) != "level") {
            EXPECT_EQ(stores.playerscores.level, 7);
        }
        const auto lines = console_lines();
        ASSERT_EQ(lines.size(), 1u) << "logged once, not at every load";
        // rfind with position 0 tests for a prefix, here for example "playerscores.json: level ".
        EXPECT_EQ(lines[0].rfind(std::string("playerscores.json: ") + c.field + " ", 0), 0u) << lines[0];
    }
}

TEST_F(FieldRangeTest, TimesBeyondAnyCalendarTakeTheirDefaults)
{
    write_text("upgradetime.json", R"({"doublefinishtime": -1, "doubleremainingtime": 0})");
    write_text("luckytime.json", R"({"luckyfinishtime": 1e15})");
    write_text("timeremaining.json", R"({"collecttime": 99999999999999})");
    write_text("fbtimer.json", "-7");
    write_text("progressivetimer.json", R"({"exittime": 1e17})");
    Stores stores = make_stores();
    load_all(stores);
    EXPECT_EQ(stores.upgradetime.doublefinishtime, 0);
    EXPECT_EQ(stores.luckytime.luckyfinishtime, 0);
    // This default is not a constant but the load's own time plus the interval.
    EXPECT_EQ(stores.timeremaining.collecttime, start + TimeRemaining::bonus_interval);
    EXPECT_EQ(stores.fbtimer, 0);
    EXPECT_FALSE(stores.progressivetimer) << "no growth from an exit stamp that is not a time";
    // One line for each of the five documents written above; the absent ones add none.
    EXPECT_EQ(console_lines().size(), 5u);
}

TEST_F(FieldRangeTest, CreditsOwedByAnUnfinishedPullArePaidAtTheLoad)
{
    write_text("playerscores.json", R"({"progressive": 200000, "totalcredits": 1999, "levelprogress": 0.01,
                                        "level": 1, "owedcredits": 300})");
    Stores stores = make_stores();
    stores.load_playerscores();
    // The debt moves into the total in one step, 1999 + 300 = 2299, and is cleared, so that a save
    // followed by another load cannot pay it twice.
    EXPECT_EQ(stores.playerscores.totalcredits, 2299);
    EXPECT_EQ(stores.playerscores.owedcredits, 0);
    stores.save_playerscores();
    // Whole objects are compared, so a leftover owedcredits key would fail the test: a debt of
    // zero is not written at all.
    EXPECT_EQ(json::parse(read_text("playerscores.json")),
              (json{{"progressive", 200000.0}, {"totalcredits", 2299}, {"levelprogress", 0.01}, {"level", 1},
                    {"wheelrotation", 0.0}, {"jackpot", 0}}))
        << "a settled document reads as it always did";
}

// What the game writes, it reads back: a value past its range is written at the range's
// edge, never as a value the next start would throw away for the default.
TEST_F(FieldRangeTest, ValuesAreCappedWhereTheyAreWrittenAsWhereTheyAreRead)
{
    // In the second row each number is within its range, but the sum 999999999999999000 + 5000
    // passes 1e18, so the cap has to hold for the settled total as well.
    const struct {
        const char* name;
        std::function<void(PlayerScores&)> change;
        const char* field;
        json read_back;
    } cases[] = {
        {"credits past 1e18", [](PlayerScores& p) { p.totalcredits = 1'000'000'000'000'000'000 + 5; }, "totalcredits",
         1'000'000'000'000'000'000},
        {"credits and owed past 1e18", [](PlayerScores& p) {
             p.totalcredits = 999'999'999'999'999'000;
             p.owedcredits = 5000;
         }, "totalcredits", 1'000'000'000'000'000'000},
        {"negative credits", [](PlayerScores& p) { p.totalcredits = -3; }, "totalcredits", 0},
        {"a jackpot past 1e15", [](PlayerScores& p) { p.progressive = 3e15; }, "progressive", 1e15},
        {"a level past 1e9", [](PlayerScores& p) { p.level = 2'000'000'000; }, "level", 1'000'000'000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Stores stores = make_stores();
        c.change(stores.playerscores);
        stores.save_playerscores();
        // Drops whatever the save logged, so that the lines counted below come from the reading
        // side alone.
        log.take();
        Stores next_start = make_stores();
        next_start.load_playerscores();
        EXPECT_EQ(next_start.records_json()["playerscores"][c.field], c.read_back);
        EXPECT_TRUE(console_lines().empty()) << "nothing out of range was written";
    }
    Stores stores = make_stores();
    stores.timeremaining.collecttime = 1'000'000'000'000'000;
    stores.save_timeremaining();
    EXPECT_EQ(json::parse(read_text("timeremaining.json"))["collecttime"], 253'402'300'799);
}

// Only names made of a dot, one of the stores' own document names and a suffix are removed. The
// document itself and the hidden file of an unknown name stay, whatever they contain.
TEST_F(FieldRangeTest, LeftoversOfInterruptedSavesAreRemovedAtStart)
{
    write_text(".playerscores.json.a1B2c3", "{\"tot");
    write_text(".luckytime.json.XXXXXX", "");
    write_text(".other.json.abcdef", "kept: not ours");
    write_text("playerscores.json", "{}");
    Stores stores = make_stores();
    stores.remove_stale_temporaries();
    EXPECT_EQ(files(), (std::vector<std::string>{".other.json.abcdef", "playerscores.json"}));
}

} // namespace
} // namespace fg::test
