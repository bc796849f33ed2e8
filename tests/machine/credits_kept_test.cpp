// No credit that the player has seen or been dealt is lost: not to a reload of the player
// record during a count-up, not to the app leaving or being killed in the middle of a spin,
// not to a save that fails.
#include "tests/machine/machine_fixture.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace fg {
namespace {

using nlohmann::json;
using namespace testing;

// Interrupts play at chosen moments, by a reload, an exit, a suspend, a copied folder or a failing
// save, and checks that the player's total comes out as if nothing had happened. For the pulls
// table, paid_in_full plays a pull undisturbed to learn the right total and play stops a second
// game at its interruption. Totals are looked up in the running game, in the document on disk, or
// in a new Harness started on the folder, and these must agree.
std::int64_t credits(Harness& game) { return game.records()["playerscores"]["totalcredits"].get<std::int64_t>(); }

// Shows what has been saved, where credits() asks the running game.
json read_document(const std::filesystem::path& file)
{
    std::ifstream in(file);
    return json::parse(in);
}

void close_whatever_is_open(Harness& game)
{
    // Alerts go first and in a loop, as closing one may bring up another; then the overlay is
    // within reach of a tap.
    while (game.state()["alert"].is_object())
        game.ok({{"cmd", "alert"}, {"button", 1}});
    if (!game.state()["overlay"].is_null())
        game.tap("close");
}

// Three lines of bar2 at level 4: 375 credits counted in over 1.5 s, the controls already back.
void count_up_three_lines(Harness& game)
{
    // Two taps take the machine from one line to three. At level 4 the spin costs 12, which is 4 a
    // line.
    game.tap("payline");
    game.tap("payline");
    spin(game, std::vector<int>(9, frame::bar2));
    game.advance(2820 + 400);
}

// The right total is 2000 - 12 + 375 = 2363. It is checked soon after the reload, to see that
// nothing was lost, and again much later, to see that the rest of the count-up was not added on
// top.
TEST(CreditsKept, AReloadDuringACountUpBooksWhatIsStillDueFirst)
{
    const struct {
        const char* reload;
        std::function<void(Harness&)> act;
    } cases[] = {
        {"store", [](Harness& g) { g.tap("store"); }},
        {"options then login", [](Harness& g) {
             g.tap("options");
             g.advance(300);
             g.tap("login");
         }},
        {"open event", [](Harness& g) { g.system("open"); }},
        {"resume event", [](Harness& g) { g.system("resume"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reload);
        const auto dir = temp_dir();
        write_scores(dir, {{"level", 4}});
        Harness game{dir};
        enter_machine(game);
        count_up_three_lines(game);
        const std::int64_t shown = credits(game);
        // Guards the test itself: with the count-up already over, the reload would have nothing to
        // lose and the checks below would pass for no reason.
        ASSERT_LT(shown, 2000 - 12 + 375) << "the count-up is still running";
        c.act(game);
        game.advance(300);
        // Only 300 ms have passed, too little for the 1.5 s count-up to finish by itself, so the
        // full total must have been booked by the reload.
        EXPECT_EQ(credits(game), 2000 - 12 + 375) << "nothing counted so far is taken back";
        game.advance(2000);
        close_whatever_is_open(game);
        game.advance(500);
        EXPECT_EQ(credits(game), 2000 - 12 + 375) << "and nothing is paid twice";
        EXPECT_EQ(read_document(dir / "playerscores.json")["totalcredits"], 2000 - 12 + 375);
    }
}

// A pull whose result lies in wait, and when to interrupt it.
struct Pull {
    const char* name;
    json scores;
    std::vector<int> frames;
    bool wheel;
    std::int64_t interrupt_at; // ms after the pull (after the press for the wheel)
};

// Each row stops at a different stage between the pull and the last credit. Where levelprogress is
// 0.99, a single spin completes the level, so the level's bonus is owed along with any win.
const Pull pulls[] = {
    {"a DDs line, reels turning", json::object(), middle_row(frame::DDs, frame::DDs, frame::DDs), false, 2000},
    {"a bar2 line counting in", json::object(), middle_row(frame::bar2, frame::bar2, frame::bar2), false, 2900},
    {"the level completed, bonus not yet paid", {{"levelprogress", 0.99}}, middle_row(frame::bar1, frame::bar2, frame::bar3),
     false, 500},
    {"the level completed, reels turning", {{"levelprogress", 0.99}}, middle_row(frame::bar2, frame::bar2, frame::bar2),
     false, 2600},
    {"the wheel spinning", json::object(), middle_row(frame::bar1, frame::bar2, frame::bonus), true, 5000},
    {"the wheel counting in", json::object(), middle_row(frame::bar1, frame::bar2, frame::bonus), true, 12300},
};

// Plays the pull up to its interruption; with `to_the_end`, on until everything is paid.
void play(Harness& game, const Pull& pull, bool to_the_end)
{
    enter_machine(game);
    spin(game, pull.frames);
    if (pull.wheel) {
        // The wheel's button is pressed only after the bell has sounded to its end, with half a
        // second to spare.
        game.advance(2820 + game.game().engine.audio().length_ms("sounds/bell.mp3") + 500);
        // Fixed before the press, so that the undisturbed run and the interrupted one land on the
        // same prize and their totals can be compared.
        game.ok({{"cmd", "rig"}, {"wheel", 50}});
        game.ok({{"cmd", "touch"}, {"id", "bonusspin"}, {"phase", "began"}});
    }
    // 30 seconds is well past the latest interruption, at 12300 ms.
    game.advance(to_the_end ? 30000 : pull.interrupt_at);
}

// Measures the expected total instead of writing it down, so a change to the payouts needs no new
// numbers in the table.
std::int64_t paid_in_full(const Pull& pull)
{
    const auto dir = temp_dir();
    write_scores(dir, pull.scores);
    Harness game{dir};
    play(game, pull, true);
    return credits(game);
}

TEST(CreditsKept, LeavingDuringASpinBooksTheDrawnResultOnce)
{
    for (const Pull& pull : pulls) {
        for (const char* event : {"exit", "suspend"}) {
            SCOPED_TRACE(std::string(pull.name) + ", " + event);
            const std::int64_t full = paid_in_full(pull);
            const auto dir = temp_dir();
            write_scores(dir, pull.scores);
            Harness game{dir};
            play(game, pull, false);
            game.system(event);
            // Read straight after the event with no time advanced, so the document must already
            // include what the screen has yet to count in.
            EXPECT_EQ(read_document(dir / "playerscores.json")["totalcredits"], full) << "saved with everything owed";
            if (std::string(event) == "suspend") {
                game.system("resume");
                // Lets the interrupted spin or wheel run out on screen; if the booked result were
                // paid again, the total would now be too high.
                game.advance(30000);
                close_whatever_is_open(game);
                EXPECT_EQ(credits(game), full) << "the spin ends on screen and pays nothing twice";
                EXPECT_EQ(game.state()["machine"]["state"], "idle");
            } else {
                // Starting a new game on the same folder stands for the next launch.
                Harness again{dir};
                EXPECT_EQ(credits(again), full);
            }
        }
    }
}

// What a kill leaves: a copy of the documents as they are at this instant.
std::filesystem::path killed_at_this_instant(const std::filesystem::path& dir)
{
    // The running game is told nothing, so it gets no chance to save on leaving. The copy holds
    // only what play itself had written by then.
    const auto killed = temp_dir();
    std::filesystem::copy(dir, killed,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    return killed;
}

TEST(CreditsKept, AKillAtAnyInstantLosesNoDrawnWin)
{
    for (const Pull& pull : pulls) {
        SCOPED_TRACE(pull.name);
        const std::int64_t full = paid_in_full(pull);
        const auto dir = temp_dir();
        write_scores(dir, pull.scores);
        Harness game{dir};
        play(game, pull, false);
        const auto killed = killed_at_this_instant(dir);
        Harness restarted{killed};
        // Checked before any time is advanced: the unpaid win has to be credited as the game
        // starts.
        EXPECT_EQ(credits(restarted), full);
        restarted.system("exit");
        // The owedcredits field stands for a win not yet paid. If it stayed in the document after
        // the payment, the next start would pay it again.
        EXPECT_FALSE(read_document(killed / "playerscores.json").contains("owedcredits")) << "paid once, then settled";
    }
}

TEST(CreditsKept, AKillDuringTheReelsKeepsAJackpotWonWithItsCredits)
{
    const auto dir = temp_dir();
    write_scores(dir, {{"progressive", 250000.0}});
    Harness game{dir};
    enter_machine(game);
    spin(game, middle_row(frame::ZEL, frame::ZEL, frame::ZEL));
    game.advance(2000);
    const auto killed = killed_at_this_instant(dir);
    Harness restarted{killed};
    // The floor is 251999: 2000, less the bet of 1, plus the saved jackpot. A jackpot that grew
    // before it was paid passes as well.
    EXPECT_GE(credits(restarted), 2000 - 1 + 250000) << "the jackpot drawn is paid";
    restarted.system("exit");
    EXPECT_EQ(read_document(killed / "playerscores.json")["jackpot"], 1) << "the achievement is kept with the win";
}

// The documents folder stops taking writes: it is replaced by a plain file, which fails
// every save even for a user whom permissions do not stop.
void make_unwritable(const std::filesystem::path& dir)
{
    // With a plain file under the folder's name, no path inside it can be opened or created. The
    // game must be running by now, since it could not load its records afterwards.
    std::filesystem::rename(dir, dir.string() + ".gone");
    std::ofstream(dir) << "not a folder";
}

TEST(CreditsKept, AFailedSaveKeepsTheNewerRecordAndIsToldOnce)
{
    const auto dir = temp_dir();
    write_scores(dir, json::object());
    Harness game{dir};
    enter_machine(game);
    make_unwritable(dir);
    spin(game, middle_row(frame::DDs, frame::DDs, frame::DDs));
    game.advance(8000);
    const json alert = game.state()["alert"];
    ASSERT_TRUE(alert.is_object());
    EXPECT_EQ(alert["title"], "Error");
    EXPECT_NE(alert["message"].get<std::string>().find(dir.string()), std::string::npos) << alert["message"];
    game.ok({{"cmd", "alert"}, {"button", 1}});
    const std::int64_t held = credits(game);
    // 1999 is what the bet alone would leave, so anything above it shows that the win is held in
    // memory although it could not be saved.
    EXPECT_GT(held, 1999);
    EXPECT_EQ(game.text("credit"), std::to_string(held));

    // A resume normally reloads the player record, which here would bring back the total from
    // before the win.
    game.system("suspend");
    game.system("resume");
    game.advance(1000);
    EXPECT_EQ(credits(game), held) << "the stale document is not reloaded over the newer record";
    EXPECT_EQ(game.text("credit"), std::to_string(held));
    spin(game, middle_row(frame::bar1, frame::bar2, frame::bar3));
    game.advance(3000);
    EXPECT_TRUE(game.state()["alert"].is_null()) << "told once per run, and play goes on";
    // The three different bars pay nothing, so the total falls by the bet of 1 and no more.
    EXPECT_EQ(credits(game), held - 1);
}

// A well-formed document with values the game cannot play with: each field takes its default.
TEST(CreditsKept, ImpossibleValuesInTheDocumentPlayAsTheDefaults)
{
    // Each case spoils one field. A bad level plays as level 1 with a bet of 1, and credits of
    // -300 become 2000, so a losing spin leaves 1999. In the last case only levelprogress is
    // impossible: level 2 is kept, the bet is 2 and 1998 remain.
    const struct {
        json scores;
        const char* bet;
        std::int64_t after_a_losing_spin;
    } cases[] = {
        {{{"level", -5}}, "1", 1999},
        {{{"level", 0}}, "1", 1999},
        {{{"totalcredits", -300}}, "1", 1999},
        {{{"levelprogress", 3.5}, {"level", 2}}, "2", 1998},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scores.dump());
        const auto dir = temp_dir();
        write_scores(dir, c.scores);
        Harness game{dir};
        enter_machine(game);
        EXPECT_EQ(game.text("bet"), c.bet);
        spin(game, middle_row(frame::bar1, frame::bar2, frame::bar3));
        game.advance(3000);
        EXPECT_EQ(credits(game), c.after_a_losing_spin);
    }
}

} // namespace
} // namespace fg
