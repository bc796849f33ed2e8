/*
 * Opens the shop in a test game and checks the wording of its three offers and where their titles
 * and buttons stand. The level behind the credits offer comes from a score document written before
 * the game is built.
 */
#include "tests/shop/shop_fixture.hpp"

#include <gtest/gtest.h>

namespace fg {
namespace {

using testing::Harness;
using testing::open_shop;
using testing::temp_dir;
using testing::write_level;

struct LevelCase {
    int level;
    std::string amount;
};

class ShopOffersTest : public ::testing::TestWithParam<LevelCase> {};

// The amount is level times 100, written without a thousands separator: level 345 gives "$34500".
TEST_P(ShopOffersTest, TheCreditsOfferIs100PerLevelInPlainDigits)
{
    const auto dir = temp_dir();
    write_level(dir, GetParam().level);
    Harness game{dir};
    open_shop(game);
    EXPECT_EQ(game.text("title2"), "Get " + GetParam().amount);
    EXPECT_EQ(game.text("desc2"), "Increase your credits by " + GetParam().amount);
}

INSTANTIATE_TEST_SUITE_P(Levels, ShopOffersTest,
                         ::testing::Values(LevelCase{1, "$100"}, LevelCase{12, "$1200"},
                                           LevelCase{345, "$34500"}),
                         [](const auto& info) { return "level" + std::to_string(info.param.level); });

TEST(ShopOffersTest, TheBoostOffersAndTheirButtonsAreInPlace)
{
    Harness game{temp_dir()};
    open_shop(game);
    EXPECT_EQ(game.text("title1"), "Double Payouts");
    EXPECT_EQ(game.text("desc1"), "All payouts will be doubled for 5 minutes");
    EXPECT_EQ(game.text("title3"), "Improve Your Luck");
    EXPECT_EQ(game.text("desc3"), "Your odds of winning will be increased for 5 minutes");
    const double W = game.game()._W, H = game.game()._H;
    for (int row = 1; row <= 3; ++row) {
        const auto free = game.object("free" + std::to_string(row));
        EXPECT_EQ(free["text"], "FREE");
        EXPECT_TRUE(free["visible"]);
        // Positions are centres.
        EXPECT_NEAR(free["x"].get<double>() + free["width"].get<double>() / 2, 0.91 * W, 0.5);
        // Rows are 0.16 of the height apart, which puts their centres at 0.42, 0.58 and 0.74 of H.
        EXPECT_NEAR(free["y"].get<double>(), (0.26 + 0.16 * row) * H, 0.5);
        const auto title = game.object("title" + std::to_string(row));
        // Half a width to the left of the centre is the left edge, so titles of any length start
        // at 0.17 of W, just as the buttons above all end at 0.91 of W. Comparing centres would
        // make the check depend on the text's width.
        EXPECT_NEAR(title["x"].get<double>() - title["width"].get<double>() / 2, 0.17 * W, 0.5);
    }
    const auto close = game.object("close");
    EXPECT_NEAR(close["x"].get<double>(), 0.95 * W, 0.5);
    EXPECT_NEAR(close["y"].get<double>(), 0.18 * H, 0.5);
}

} // namespace
} // namespace fg
