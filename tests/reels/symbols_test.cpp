#include <gtest/gtest.h>

#include "machine/reels/symbols.hpp"

namespace fg::reels {
namespace {

// The weights are the machine's odds: a frame moved between symbols changes every payout chance.
TEST(FrameTable, EachSymbolOwnsItsFramesAndWeight) {
    struct Case { Symbol symbol; int first, last; };
    const Case cases[] = {
        {Symbol::DDs, 12, 14},  {Symbol::bar1, 15, 18},     {Symbol::bar2, 19, 22}, {Symbol::bar3, 23, 26},
        {Symbol::bonus, 27, 27}, {Symbol::cherries, 28, 35}, {Symbol::seven, 36, 40}, {Symbol::ZEL, 41, 41},
    };
    int frames = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(symbol_name(c.symbol)));
        for (int frame = c.first; frame <= c.last; ++frame) EXPECT_EQ(symbol_of_frame(frame), c.symbol) << frame;
        EXPECT_EQ(weight(c.symbol), c.last - c.first + 1);
        frames += weight(c.symbol);
    }
    EXPECT_EQ(frames, 30);
    EXPECT_EQ(symbol_of_frame(bonus_frame), Symbol::bonus);
}

} // namespace
} // namespace fg::reels
