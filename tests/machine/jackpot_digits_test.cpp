/*
 * Joins the display positions of a jackpot amount into one string and compares it with the
 * expected text.
 */
#include "machine/jackpot_digits.hpp"

#include <gtest/gtest.h>

#include <numeric>

namespace fg {
namespace {

std::string joined(double amount)
{
    const auto p = jackpot_positions(amount);
    return std::accumulate(p.begin(), p.end(), std::string());
}

TEST(JackpotDigits, ThirteenPositionsByTheAmount)
{
    struct Case {
        double amount;
        const char* shown;
    };
    // Eight whole digits push out the "$ ", and a ninth is cut off: 123456789.12 shows as
    // 23,456,789.12.
    for (const Case& c : {Case{200000, "$ 200,000.00"}, Case{200001, "$ 200,001.00"}, Case{1234567.891, "$ 1,234,567.89"},
                          Case{12345678.90, "12,345,678.90"}, Case{250000.37, "$ 250,000.37"}, Case{999.5, "$ ,999.50"},
                          Case{123456789.12, "23,456,789.12"}})
        EXPECT_EQ(joined(c.amount), c.shown) << c.amount;
    EXPECT_EQ(jackpot_positions(200000)[2], "") << "the millions comma hides without millions";
    // Lowest digit first, starting at the hundredths: 1234567.89 gives 9, 8, 7 and so on up to 1.
    EXPECT_EQ(getdigits(1234567.891), (std::vector<int>{9, 8, 7, 6, 5, 4, 3, 2, 1}));
}

} // namespace
} // namespace fg
