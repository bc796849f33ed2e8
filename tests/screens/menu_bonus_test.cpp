// The collectable bonus of the main menu: labels, countdown, collection and its limits.
#include "app/stores/comma_value.hpp"
#include "screens/mainmenu/bonus_rules.hpp"
#include "tests/screens/screens_fixture.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace fg {
namespace {

using nlohmann::json;
using namespace testing;

// Runs the main menu on a clock the test controls, to check the bonus from its countdown to its
// collection. Documents are written before the Harness is built, because the game loads them as it
// starts. The label counts down to the stored collect time; when that is reached the button
// becomes enabled, and a tap pays the credits, saves them and sets the next time 14400 s ahead.
// Collect times are given relative to start_time, the moment at which each game begins. The size
// of the bonus is also tested directly, with a random source that records the range asked for.
TEST(MenuBonusTest, FirstRunWaitsFourHoursWithTheButtonDisabled)
{
    Harness game{temp_dir()};
    EXPECT_EQ(game.text("bonustitle"), "BONUS");
    // The label of a first start has a two-digit hour. From the first tick on it is rewritten
    // without the leading zero, as 3:59:59.
    EXPECT_EQ(game.text("bonuslabel"), "04:00:00");
    EXPECT_FALSE(game.object("bonus")["enabled"]);
    // A tap on a waiting bonus must be refused, so it cannot be collected early.
    EXPECT_EQ(game.cmd({{"cmd", "tap"}, {"id", "bonus"}})["error"], "disabled target: bonus");
    game.advance(1000);
    EXPECT_EQ(game.text("bonuslabel"), "3:59:59");
    game.advance(3000);
    EXPECT_EQ(game.text("bonuslabel"), "3:59:56");
}

TEST(MenuBonusTest, ABonusThatBecameReadyWhileSuspendedIsReadyAtTheFirstTickAfterTheResume)
{
    const auto dir = temp_dir();
    write_document(dir, "timeremaining.json", {{"collecttime", start_time + 3600}});
    Harness game{dir};
    EXPECT_EQ(game.text("bonuslabel"), "1:00:00");
    game.advance(1000);
    EXPECT_EQ(game.text("bonuslabel"), "0:59:59");
    game.system("suspend");
    // Time passes here without any ticks, as on a suspended device. One second of the hour was
    // used up before, so the bonus is one second overdue when the game resumes.
    game.sleep(3600);
    game.system("resume");
    // Resuming does not update the button; the next one-second tick compares the clock with the
    // collect time and finds the bonus ready.
    EXPECT_FALSE(game.object("bonus")["enabled"]) << "nothing changes before the tick";
    game.advance(1000);
    EXPECT_EQ(game.text("bonuslabel"), "READY!");
    EXPECT_TRUE(game.object("bonus")["enabled"]);
    game.advance(5000);
    EXPECT_EQ(game.text("bonuslabel"), "READY!") << "the countdown rests while the bonus waits";
}

TEST(MenuBonusTest, TheCountdownTurnsReadyByItselfAtZero)
{
    const auto dir = temp_dir();
    // Two seconds are enough to see the last steps of the countdown: 0:00:02, 0:00:01 and then
    // READY! in place of 0:00:00.
    write_document(dir, "timeremaining.json", {{"collecttime", start_time + 2}});
    Harness game{dir};
    EXPECT_EQ(game.text("bonuslabel"), "0:00:02");
    game.advance(1000);
    EXPECT_EQ(game.text("bonuslabel"), "0:00:01");
    EXPECT_FALSE(game.object("bonus")["enabled"]);
    game.advance(1000);
    EXPECT_EQ(game.text("bonuslabel"), "READY!");
    EXPECT_TRUE(game.object("bonus")["enabled"]);
}

TEST(MenuBonusTest, ACollectionPaysByTheLevelSavesAndWaitsFourHoursAgain)
{
    const struct {
        int level;
        // The limits are 1000 and 5000 up to level 10, and from level 11 on 100 and 500 times the
        // level: 11 gives 1100 to 5500.
        std::int64_t lo, hi;
    } levels[] = {{10, 1000, 5000}, {11, 1100, 5500}, {100, 10000, 50000}};
    for (const auto& c : levels) {
        SCOPED_TRACE(c.level);
        const auto dir = temp_dir();
        write_ready_bonus(dir);
        write_document(dir, "playerscores.json",
                       {{"progressive", 200000}, {"totalcredits", 7000}, {"levelprogress", 0.5}, {"level", c.level}});
        Harness game{dir};
        EXPECT_EQ(game.text("bonuslabel"), "READY!");
        game.advance(2500);
        game.log();
        // The time is read right before the tap, because the next four hours run from the
        // collection and not from the start of the game or the moment the bonus became ready.
        const std::int64_t collected_at = game.state()["now"];
        game.tap("bonus");

        const json stored = read_document(dir, "playerscores.json");
        // The draw is random, so the amount is worked out from the saved total less the 7000 the
        // player started with.
        const std::int64_t amount = stored["totalcredits"].get<std::int64_t>() - 7000;
        EXPECT_GE(amount, c.lo);
        EXPECT_LE(amount, c.hi);
        // The file and the record in memory must agree at once; if they did not, a later save
        // could undo the payment or repeat it.
        EXPECT_EQ(game.records()["playerscores"], stored);
        EXPECT_EQ(read_document(dir, "timeremaining.json")["collecttime"], collected_at + 14400);
        EXPECT_EQ(game.records()["timeremaining"]["collecttime"], collected_at + 14400);
        EXPECT_EQ(game.text("credits"), comma_value(stored["totalcredits"].get<long long>()));
        // The button is disabled by the collection itself. If that waited for the next tick, a
        // quick second tap would be paid too.
        EXPECT_EQ(game.cmd({{"cmd", "tap"}, {"id", "bonus"}})["error"], "disabled target: bonus")
            << "one bonus, one collection";

        // Everything logged since the call before the tap, so the counts below belong to this one
        // collection.
        const json events = game.log();
        ASSERT_EQ(events_of(events, "sound").size(), 1u);
        EXPECT_EQ(events_of(events, "sound")[0]["file"], "sounds/collect.mp3");
        EXPECT_EQ(events_of(events, "notification").size(), 1u) << "the reminder of this collection";

        game.advance(1000);
        EXPECT_EQ(game.text("bonuslabel"), "3:59:59");
        EXPECT_EQ(game.text("credits"), comma_value(game.records()["playerscores"]["totalcredits"].get<long long>()));
    }
}

// The collection saves its credits first, with the collect time it sets; whenever the game
// ends, the next start finds the bonus either collected or ready, never paid and ready.
TEST(MenuBonusTest, AGameEndedBetweenTheTwoSavesFindsTheBonusCollected)
{
    // The collect time a collection at the start of the game would have set. It is put into the
    // player's scores alone, as if the game had ended before the second save.
    const std::int64_t next = start_time + 14400;
    const struct {
        const char* name;
        json timeremaining; // null: no document
        // The later of the two stored times wins. Ready 50 s ago gives way to the time saved with
        // the credits, while one 600 s later than that stays and shows 4:10:00.
        std::int64_t collecttime;
        const char* label;
    } cases[] = {
        {"older timeremaining, ready", {{"collecttime", start_time - 50}}, next, "4:00:00"},
        {"no timeremaining", nullptr, next, "04:00:00"},
        {"a later collect time stays", {{"collecttime", next + 600}}, next + 600, "4:10:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto dir = temp_dir();
        write_document(dir, "playerscores.json",
                       {{"progressive", 200000}, {"totalcredits", 9100}, {"levelprogress", 0}, {"level", 3},
                        {"bonuscollecttime", next}});
        // For the null case no file is written at all, which is different from a file that lacks
        // the field.
        if (!c.timeremaining.is_null())
            write_document(dir, "timeremaining.json", c.timeremaining);
        Harness game{dir};
        EXPECT_EQ(game.records()["timeremaining"]["collecttime"], c.collecttime);
        EXPECT_EQ(game.text("bonuslabel"), c.label) << "not READY!";
        EXPECT_FALSE(game.object("bonus")["enabled"]);
        // Starting the game only moves the collect time; it must not pay the bonus again.
        EXPECT_EQ(game.records()["playerscores"]["totalcredits"], 9100);
    }

    // And the collection does save it with its credits.
    const auto dir = temp_dir();
    write_ready_bonus(dir);
    Harness game{dir};
    game.advance(1000);
    const std::int64_t now = game.state()["now"];
    game.tap("bonus");
    // The cases above rely on this field, so here a real collection is checked to write it, with
    // the same four hours added to the time of the tap.
    EXPECT_EQ(read_document(dir, "playerscores.json")["bonuscollecttime"], now + 14400);
}

TEST(MenuBonusTest, TheAmountRisesFromUnderTheBarAndTheLogoSpinsUpAndDown)
{
    const auto dir = temp_dir();
    write_ready_bonus(dir);
    Harness game{dir};
    const double H = game.state()["contentHeight"];
    game.advance(1000);
    game.tap("bonus");
    const std::int64_t total = game.records()["playerscores"]["totalcredits"];
    // The player starts with 2000 credits, so whatever exceeds them is the amount just collected.
    EXPECT_EQ(game.text("bonusamounttext"), "+" + comma_value(total - 2000));

    // Measures how far the logo turns in one frame of 17 ms. The remainder keeps the result right
    // when the angle passes 360: from 358 to 2 gives 4, not -356.
    auto turn_per_frame = [&game] {
        const double before = game.object("logo")["rotation"];
        game.advance(17);
        const double after = game.object("logo")["rotation"];
        return std::remainder(after - before, 360.0);
    };
    game.advance(1000);
    // One second after the tap the amount has risen to 0.85 of the height, and the logo is then at
    // its fastest, 4 degrees a frame.
    EXPECT_NEAR(game.object("bonusamounttext")["y"].get<double>(), 0.85 * H, 1e-6);
    EXPECT_TRUE(game.object("bonusamounttext")["visible"]);
    EXPECT_NEAR(turn_per_frame(), 4.0, 1e-6) << "at the peak";
    game.advance(1000);
    EXPECT_TRUE(game.object("bonusamounttext")["visible"]);
    game.advance(1000);
    EXPECT_FALSE(game.object("bonusamounttext")["visible"]) << "gone 3 s after the collection";
    // Once hidden, the text is back at its starting height under the bar, ready for the next
    // collection.
    EXPECT_NEAR(game.object("bonusamounttext")["y"].get<double>(), 0.945 * H, 1e-6);
    game.advance(1000);
    // A little over 4 s have now passed since the tap, so the spin is over and the logo turns at
    // its resting 0.2 degrees a frame.
    EXPECT_NEAR(turn_per_frame(), 0.2, 1e-6) << "back at rest 3.8 s after the collection";
}

TEST(MenuBonusTest, CollectingFollowsTheStoredSettingsNotTheSilencedOnesInMemory)
{
    struct Case {
        json settings; // null: no document, the defaults
        // The number of collect sounds and of scheduled reminders expected. The second case has
        // SoundFX on and GameMusic off and expects no sound, so this sound goes by the GameMusic
        // switch.
        std::size_t sounds, schedules;
    };
    const Case cases[] = {
        {nullptr, 1, 1},
        {{{"SoundFX", true}, {"GameMusic", false}, {"Notifications", true}}, 0, 1},
        {{{"SoundFX", true}, {"GameMusic", true}, {"Notifications", false}}, 1, 0},
    };
    for (const Case& c : cases) {
        const auto dir = temp_dir();
        write_ready_bonus(dir);
        if (!c.settings.is_null())
            write_document(dir, "gamesettings.json", c.settings);
        Harness game{dir};
        // The opposite of what is stored, as the menu's showing leaves the sound switches.
        GameSettings& in_memory = game.game().stores.gamesettings;
        // Each switch in memory is set against the stored one: where a sound is expected the music
        // is off in memory, and where none is expected it is on. A collection that read memory
        // would fail in every case.
        in_memory.GameMusic = c.sounds == 0;
        in_memory.Notifications = c.schedules == 0;
        game.log();
        game.tap("bonus");
        const json events = game.log();
        EXPECT_EQ(events_of(events, "sound").size(), c.sounds) << c.settings.dump();
        // Only scheduling counts, since the log may also hold other notification events, which do
        // not set a reminder.
        std::size_t schedules = 0;
        for (const auto& e : events_of(events, "notification"))
            schedules += e["op"] == "schedule";
        EXPECT_EQ(schedules, c.schedules) << c.settings.dump();
    }
}

// A random source that answers the low end and remembers the range asked for.
class RangeProbe final : public RandomSource {
public:
    // Returning the low end makes the outcome predictable: an amount equal to it must have come
    // from this draw, without anything added afterwards.
    int uniform(int lo, int hi) override
    {
        asked = {lo, hi};
        return lo;
    }
    void seed(std::uint64_t) override {}
    std::pair<int, int> asked;
};

TEST(MenuBonusTest, TheAmountGrowsWithTheLevelFromLevel11)
{
    // Level 10 still has the basic range and 11 is the first to rise, from 1000 to 1100 at the low
    // end and from 5000 to 5500 at the high end.
    const struct {
        int level, lo, hi;
    } cases[] = {{1, 1000, 5000}, {10, 1000, 5000}, {11, 1100, 5500}, {100, 10000, 50000}, {1234, 123400, 617000}};
    for (const auto& c : cases) {
        RangeProbe probe;
        EXPECT_EQ(bonus_amount(c.level, probe), c.lo) << c.level;
        EXPECT_EQ(probe.asked, std::make_pair(c.lo, c.hi)) << c.level;
    }
    RangeProbe probe;
    // 100 times the largest int does not fit into an int. A wrapped product could make the range
    // negative or turn it round, so the checks ask for a positive low end below the high end.
    bonus_amount(std::numeric_limits<int>::max(), probe);
    EXPECT_GT(probe.asked.first, 0) << "a level from a damaged document does not overflow the draw";
    EXPECT_GT(probe.asked.second, probe.asked.first);
}

// Out of their ranges both fields take their defaults: a bonus four hours away, an empty bar.
TEST(MenuBonusTest, ADamagedReadyTimeOrProgressTakesTheDefaults)
{
    // The collect times are the extreme 64-bit values, with which a plain subtraction of the
    // current time can overflow. The progress values lie above and below the range from 0 to 1.
    const struct {
        json collecttime;
        double levelprogress;
    } cases[] = {{std::numeric_limits<std::int64_t>::min(), 7}, {std::numeric_limits<std::int64_t>::max(), -3}};
    for (const auto& c : cases) {
        const auto dir = temp_dir();
        write_document(dir, "timeremaining.json", {{"collecttime", c.collecttime}});
        write_document(dir, "playerscores.json",
                       {{"progressive", 200000}, {"totalcredits", 2000}, {"levelprogress", c.levelprogress},
                        {"level", 1}});
        Harness game{dir};
        game.advance(1000);
        EXPECT_FALSE(game.object("bonus")["enabled"]) << c.collecttime;
        // The default is four hours from the start, and one second of it has passed. A very early
        // time must not count as ready, nor a very late one lock the bonus away.
        EXPECT_EQ(game.text("bonuslabel"), "3:59:59") << c.collecttime;
        // Neither 7 nor -3 is clamped to the nearest limit: both give an empty bar, so the value
        // that was too large does not show as a full one.
        EXPECT_NEAR(game.object("levelbar")["width"].get<double>(), 0, 1e-6);
    }
}

} // namespace
} // namespace fg
