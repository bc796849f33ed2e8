#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "machine/reels/line.hpp"

namespace fg::reels {
namespace {

// The progressive amount comes from the player's record; whatever it holds, a jackpot line pays
// a sound whole number of credits.
TEST(JackpotAmount, RoundsHalfUpAndStaysSoundOnDamagedAmounts) {
    struct Case { double progressive; Credits paid; };
    const Case cases[] = {
        {200000.5, 200001}, {200000.49, 200000}, {0.4, 0}, {0, 0}, {-12.0, 0},
        {std::numeric_limits<double>::quiet_NaN(), 0}, {std::numeric_limits<double>::infinity(), 1'000'000'000'000'000},
        {1e300, 1'000'000'000'000'000},
    };
    for (const Case& c : cases) EXPECT_EQ(jackpot_amount(c.progressive), c.paid) << c.progressive;
    EXPECT_EQ(evaluateline(Symbol::ZEL, Symbol::ZEL, Symbol::ZEL, 50, 1234.5),
              (LineResult{1235, 0, true}));
}

} // namespace
} // namespace fg::reels
