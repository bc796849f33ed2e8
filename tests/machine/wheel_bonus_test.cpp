/*
 * Tests the bonus wheel, first the table from resting angle to award and then the whole path
 * through the game. A bonus symbol on a played line puts the machine in the wheel state, the bell
 * rings, and half a second later a dialog waits for the press. The press turns the wheel, its
 * resting angle is kept in the player's records, and the segment there decides the award. The
 * later tests interrupt this path and check that a bonus still owed is offered again and paid
 * once.
 */
#include "machine/reels/wheel_segments.hpp"
#include "tests/machine/machine_fixture.hpp"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

namespace fg {
namespace {

using nlohmann::json;
using namespace testing;

TEST(WheelSegments, RestingRotationPicksTheSegment)
{
    struct Case {
        double rotation;
        int level;
        bool doubled;
        std::int64_t award;
    };
    // Up to level 10 a segment pays a fixed value: 0 and 10 degrees give 300 at levels 1 and 10
    // alike. At level 11 the value is multiplied by the level, as 100 × 11 = 1100 at 230 degrees,
    // and doubled pays twice that. 22.5 degrees already belongs to the segment after the one at
    // 10.
    for (const Case& c : {Case{230, 10, false, 1000}, Case{230, 10, true, 2000}, Case{10, 10, false, 300},
                          Case{22.5, 1, false, 650}, Case{230, 11, false, 1100}, Case{205, 11, false, 165},
                          Case{205, 11, true, 330}, Case{350, 5, true, 200}, Case{359.99, 1, false, 100},
                          Case{0, 1, false, 300}})
        EXPECT_EQ(reels::wheel_award(c.rotation, c.level, c.doubled), c.award) << c.rotation << " at level " << c.level;
}

TEST(WheelBonus, ABonusOnLineOneLeadsToThePressAndTheAwardOfTheRestingSegment)
{
    const auto dir = temp_dir();
    write_scores(dir, {{"wheelrotation", 0}});
    Harness game{dir};
    enter_machine(game);
    spin(game, middle_row(frame::bar1, frame::bar2, frame::bonus));
    game.advance(2820);
    EXPECT_EQ(game.state()["machine"]["state"], "wheel");
    EXPECT_EQ(game.state()["machine"]["bonusmarks"], json({1, 0, 0, 0, 0}));
    EXPECT_TRUE(game.object("ring")["visible"]);
    // The wheel state begins with the third stop, but the dialog waits for the bell and another
    // 500 ms.
    EXPECT_FALSE(game.object("bonusdialog")["visible"]);
    const int bell = game.game().engine.audio().length_ms("sounds/bell.mp3");
    game.advance(bell + 500);
    EXPECT_TRUE(game.object("bonusdialog")["visible"]);
    const auto credits_before = game.records()["playerscores"]["totalcredits"].get<std::int64_t>();

    game.ok({{"cmd", "rig"}, {"wheel", 50}});
    // The beginning of the touch is enough to turn the wheel; no release is sent.
    game.ok({{"cmd", "touch"}, {"id", "bonusspin"}, {"phase", "began"}});
    game.advance(12200);
    const json p = game.records()["playerscores"];
    const double rest = p["wheelrotation"].get<double>();
    EXPECT_GE(rest, 0);
    EXPECT_LT(rest, 360);
    // About 366 × 5.0 degrees from where it stood.
    EXPECT_NEAR(std::remainder(rest - 1830, 360), 0, 5.01);
    // The turn varies by a few degrees, so the award is worked out from the angle where the wheel
    // really stopped.
    const std::int64_t award = reels::wheel_value(reels::segment_of_rotation(rest), 1);
    // Leaves 4 ms for each credit of the award, in case it is counted in one by one: 2610 ms for
    // an award of 650.
    game.advance(4 * award + 10);
    EXPECT_EQ(game.records()["playerscores"]["totalcredits"].get<std::int64_t>(), credits_before + award);
    EXPECT_EQ(game.text("win"), std::to_string(award));
    game.advance(4100);
    EXPECT_EQ(game.state()["machine"]["state"], "idle");
}

TEST(WheelBonus, MusicOffKeepsTheWaitAndTheWheelsTickingButNoBellsOrFanfare)
{
    const auto dir = temp_dir();
    std::ofstream(dir / "gamesettings.json") << R"({"SoundFX": true, "GameMusic": false, "Notifications": true})";
    Harness game{dir};
    enter_machine(game);
    spin(game, middle_row(frame::bar1, frame::bar2, frame::bonus));
    game.advance(2820);
    // Drops the sounds of the spin, which are on in these settings, so that the list below starts
    // with the wheel.
    game.log();
    const int bell = game.game().engine.audio().length_ms("sounds/bell.mp3");
    // The silent bell still takes its full length: the dialog is absent at 499 ms after it and
    // there at 500.
    game.advance(bell + 499);
    EXPECT_FALSE(game.object("bonusdialog")["visible"]);
    game.advance(1);
    EXPECT_TRUE(game.object("bonusdialog")["visible"]);
    game.ok({{"cmd", "touch"}, {"id", "bonusspin"}, {"phase", "began"}});
    game.advance(12200 + 4100);
    std::vector<std::string> played;
    for (const auto& e : events_of(game.log(), "sound"))
        played.push_back(e["file"]);
    EXPECT_EQ(played, (std::vector<std::string>{"sounds/20.mp3"}));
}

TEST(WheelBonus, ABonusMarkWithAJackpotSizeTotalIsCelebratedAsAJackpotWithoutTheWheel)
{
    const auto dir = temp_dir();
    write_scores(dir, {{"level", 200}, {"totalcredits", 100000}});
    Harness game{dir};
    enter_machine(game);
    game.tap("payline"); // lines 1 and 2: DDs on the middle row, a bonus ending the top row
    const int d = frame::DDs, x = frame::bar1;
    spin(game, {x, d, x, x, d, x, frame::bonus, d, x});
    game.advance(2820);
    const json m = game.state()["machine"];
    EXPECT_EQ(m["totalwin"], 200000);
    EXPECT_EQ(m["bonusmarks"], json({0, 1, 0, 0, 0}));
    EXPECT_EQ(m["state"], "celebrating");
    EXPECT_FALSE(game.object("ring")["visible"]);
}

TEST(WheelBonus, ALevelUpOverlayStillOpenWhenTheDialogShowsIsClosed)
{
    const auto dir = temp_dir();
    write_scores(dir, {{"levelprogress", 0.99}});
    Harness game{dir};
    enter_machine(game);
    spin(game, middle_row(frame::bar1, frame::bar2, frame::bonus));
    // The level rises at the pull, and 300 ms after its bonus at 2600 ms the overlay is open.
    game.advance(2600 + 300);
    EXPECT_EQ(game.state()["overlay"], "levelup");
    // Takes off the 2900 ms already passed, to land on the moment when the dialog appears.
    game.advance(2820 + game.game().engine.audio().length_ms("sounds/bell.mp3") + 500 - 2900);
    EXPECT_EQ(game.state()["overlay"], nullptr);
    EXPECT_TRUE(game.object("bonusdialog")["visible"]);
}

TEST(WheelBonus, TheRestingAngleIsKeptForTheNextEntry)
{
    const auto dir = temp_dir();
    Harness game{dir};
    enter_machine(game);
    spin(game, middle_row(frame::bar1, frame::bar2, frame::bonus));
    game.advance(2820 + game.game().engine.audio().length_ms("sounds/bell.mp3") + 500);
    game.ok({{"cmd", "touch"}, {"id", "bonusspin"}, {"phase", "began"}});
    game.advance(12200 + 4200);
    const double rest = game.records()["playerscores"]["wheelrotation"].get<double>();
    game.tap("back");
    game.advance(100);
    enter_machine(game);
    // The records keep the angle from 0 to 360 while the object reports it from -180 to 180, so a
    // rest at 270 is seen as -90.
    EXPECT_NEAR(game.object("wheel")["rotation"].get<double>(), rest > 180 ? rest - 360 : rest, 1e-6);
}

// What a kill leaves: a copy of the documents as they are at this instant.
std::filesystem::path copy_of(const std::filesystem::path& dir)
{
    // The copy gets a directory of its own because the first game is still running on the old one
    // and may write to it.
    const auto copy = temp_dir() / "killed";
    std::filesystem::copy(dir, copy, std::filesystem::copy_options::recursive);
    return copy;
}

std::int64_t credits(Harness& game) { return game.records()["playerscores"]["totalcredits"].get<std::int64_t>(); }

// A drawn bonus that the player has not pressed yet survives any end of the game: the next
// entry to the machine shows the dialog again, and the press pays it once.
TEST(WheelBonus, ADrawnBonusNotYetPressedIsOfferedAgainAfterAnyEndAndPaysOnce)
{
    const int bell = 2000; // more than the bell and its half second
    // At 2000 ms the third reel is still turning, so the bonus has to be in the documents since
    // the pull. At 2900 ms the lines are evaluated but the bell has not finished.
    const struct {
        const char* name;
        std::int64_t after_the_pull; // ms
        const char* ending;          // "exit", "suspend", or a kill
    } cases[] = {
        {"killed while the reels turn", 2000, "kill"},
        {"killed with the dialog shown", 2820 + bell, "kill"},
        {"exit event with the dialog shown", 2820 + bell, "exit"},
        {"exit event before the dialog", 2900, "exit"},
        {"suspended, then killed", 2820 + bell, "suspend"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto dir = temp_dir();
        write_scores(dir, {{"level", 3}, {"wheelrotation", 10}});
        Harness game{dir};
        enter_machine(game);
        spin(game, middle_row(frame::bar1, frame::bar2, frame::bonus));
        game.advance(c.after_the_pull);
        // Exit and suspend tell the game, which can save before the copy is made; a kill leaves
        // the documents as they happen to be.
        if (std::string(c.ending) != "kill")
            game.system(c.ending);
        const auto ended = copy_of(dir);

        Harness again{ended};
        EXPECT_EQ(credits(again), 2000 - 3) << "the bet taken, the bonus not yet paid";
        enter_machine(again);
        again.advance(bell);
        ASSERT_TRUE(again.object("bonusdialog")["visible"]) << "offered again at the next entry";
        // While the old bonus is open no new spin can start, which would otherwise run into the
        // unpaid award.
        EXPECT_FALSE(again.object("spin")["enabled"]);
        again.ok({{"cmd", "rig"}, {"wheel", 50}});
        again.ok({{"cmd", "touch"}, {"id", "bonusspin"}, {"phase", "began"}});
        again.advance(20000);
        // Level 3 pays the segment's fixed value, read from the angle that the second game has
        // recorded.
        const std::int64_t award = reels::wheel_award(again.records()["playerscores"]["wheelrotation"], 3, false);
        EXPECT_EQ(credits(again), 2000 - 3 + award);
        EXPECT_EQ(again.state()["machine"]["state"], "idle");
        // Leaves and enters once more: a bonus not struck from the records when paid would bring
        // the dialog back here.
        again.tap("back");
        again.advance(100);
        enter_machine(again);
        again.advance(bell);
        EXPECT_FALSE(again.object("bonusdialog")["visible"]) << "paid once";
        EXPECT_EQ(credits(again), 2000 - 3 + award);
    }
}

} // namespace
} // namespace fg
