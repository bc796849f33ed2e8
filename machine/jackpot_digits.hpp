// The jackpot's digital display: the amount to the cent, its digits least significant
// first, and the thirteen text positions they fill.
#pragma once
#include <array>
#include <string>
#include <vector>

namespace fg {

// The decimal digits of the amount written with two decimals, hundredths first.
std::vector<int> getdigits(double amount);

// From left to right: "$ " or the ten-millions, millions, a comma when there are
// millions, three digits, a comma, three digits, a point and the two decimals.
std::array<std::string, 13> jackpot_positions(double amount);

} // namespace fg
