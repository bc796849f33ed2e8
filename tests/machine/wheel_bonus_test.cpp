#include "machine/reels/wheel_segments.hpp"
#include "tests/machine/machine_fixture.hpp"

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
        std::int64_t value;
    };
    for (const Case& c : {Case{230, 10, 1000}, Case{10, 10, 300}, Case{22.5, 1, 650}, Case{230, 11, 1100},
                          Case{205, 11, 165}, Case{350, 5, 100}, Case{359.99, 1, 100}})
        EXPECT_EQ(reels::wheel_value(reels::segment_of_rotation(c.rotation), c.level), c.value) << c.rotation;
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
    EXPECT_FALSE(game.object("bonusdialog")["visible"]);
    const int bell = game.game().engine.audio().length_ms("sounds/bell.mp3");
    game.advance(bell + 500);
    EXPECT_TRUE(game.object("bonusdialog")["visible"]);
    const auto credits_before = game.records()["playerscores"]["totalcredits"].get<std::int64_t>();

    game.ok({{"cmd", "rig"}, {"wheel", 50}});
    game.ok({{"cmd", "touch"}, {"id", "bonusspin"}, {"phase", "began"}});
    game.advance(12200);
    const json p = game.records()["playerscores"];
    const double rest = p["wheelrotation"].get<double>();
    EXPECT_GE(rest, 0);
    EXPECT_LT(rest, 360);
    // About 366 × 5.0 degrees from where it stood.
    EXPECT_NEAR(std::remainder(rest - 1830, 360), 0, 5.01);
    const std::int64_t award = reels::wheel_value(reels::segment_of_rotation(rest), 1);
    game.advance(4 * award + 10);
    EXPECT_EQ(game.records()["playerscores"]["totalcredits"].get<std::int64_t>(), credits_before + award);
    EXPECT_EQ(game.text("win"), std::to_string(award));
    game.advance(4100);
    EXPECT_EQ(game.state()["machine"]["state"], "idle");
}

} // namespace
} // namespace fg
