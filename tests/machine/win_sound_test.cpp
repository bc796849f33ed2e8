/*
 * Checks a table of win totals and levels against sound lengths in milliseconds: at level 1 the
 * length climbs from 431 to 1608 at a total of 200 and is still 1608 at 10000.
 */
#include "machine/spin_cycle.hpp"

#include <gtest/gtest.h>

namespace fg {
namespace {

TEST(WinSound, LengthByTheFirstMatchingRow)
{
    struct Case {
        std::int64_t total;
        int level, ms;
    };
    for (const Case& c : {Case{2, 1, 431}, Case{25, 1, 431}, Case{50, 1, 624}, Case{75, 1, 826}, Case{100, 1, 826},
                          Case{125, 1, 1018}, Case{150, 1, 1220}, Case{175, 1, 1415}, Case{200, 1, 1608},
                          Case{375, 5, 1608}, Case{60, 12, 624}, Case{66, 12, 826}, Case{10000, 1, 1608}})
        EXPECT_EQ(winsoundlength(c.total, c.level), c.ms) << c.total << " at level " << c.level;
}

} // namespace
} // namespace fg
