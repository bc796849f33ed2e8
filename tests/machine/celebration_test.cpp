// What a big win shows: the banner with the amount won counting up beneath it, above the
// level-up overlay when the win comes with a level; the winning line and its cells alight.
#include "tests/machine/machine_fixture.hpp"

#include <gtest/gtest.h>

namespace fg::testing {
namespace {

using nlohmann::json;
constexpr int DDs = frame::DDs;

TEST(CelebrationTest, TheBannerCountsTheAmountUpAndStandsAboveTheLevelUpOverlay)
{
    for (const double levelprogress : {0.0, 0.99}) {
        const auto dir = temp_dir();
        write_scores(dir, {{"levelprogress", levelprogress}});
        Harness game{dir};
        enter_machine(game);
        spin(game, middle_row(DDs, DDs, DDs)); // 10000 on line 1: a big win
        game.advance(2900);
        const bool levelled = levelprogress > 0;
        ASSERT_EQ(game.state()["overlay"], levelled ? json("levelup") : json(nullptr));
        const auto banner = game.object("banner");
        const auto amount = game.object("banneramount");
        EXPECT_TRUE(banner["visible"]);
        EXPECT_NE(amount["text"], "$10,000") << "still counting";
        EXPECT_GT(amount["y"].get<double>(), banner["y"].get<double>()) << "beneath the banner";
        EXPECT_NEAR(amount["x"].get<double>(), banner["x"].get<double>(), 1);
        game.advance(2000);
        EXPECT_EQ(game.text("banneramount"), "$10,000");
        // Over the level-up overlay the banner stands in the layer above every overlay.
        Stage& stage = game.game().engine.stage();
        EXPECT_EQ(find_by_id(stage.globals(), "banner") != nullptr, levelled);
        EXPECT_EQ(find_by_id(stage.globals(), "banneramount") != nullptr, levelled);
        game.advance(3000);
        EXPECT_FALSE(game.object("banner")["visible"]);
        EXPECT_FALSE(game.object("banneramount")["visible"]);
    }
}

TEST(CelebrationTest, AWinningLineLightsTheFramesOfItsThreeCellsWhileItFlashes)
{
    Harness game{temp_dir()};
    enter_machine(game);
    spin(game, middle_row(frame::cherries, frame::cherries, frame::cherries));
    game.advance(2820 + 400);
    const auto objects = game.state()["objects"];
    EXPECT_NEAR(objects["line1"]["alpha"].get<double>(), 0.6, 0.05) << "a line flashes to 0.6";
    for (const char* cell : {"highlight2", "highlight5", "highlight8"})
        EXPECT_GT(objects[cell]["alpha"].get<double>(), 0.9) << cell;
    for (const char* cell : {"highlight1", "highlight4", "highlight9"})
        EXPECT_FALSE(objects[cell]["visible"]) << cell;
    game.tap("payline"); // showlines puts the plain lines back
    EXPECT_FALSE(game.object("highlight5")["visible"]);
}

} // namespace
} // namespace fg::testing
