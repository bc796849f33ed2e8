// The nine cells of the machine and the five fixed paylines through them.
#pragma once
#include <array>

namespace fg::reels {

// Cells are numbered reel by reel from the top: reel 1 holds 1-3, reel 2 holds 4-6, reel 3 holds 7-9.
inline constexpr int cell_count = 9;
inline constexpr int rows = 3;
constexpr int reel_of_cell(int cell) { return (cell - 1) / rows + 1; }

// Each line names its cells on reels 1, 2 and 3. The played lines are always 1 to linesplayed,
// so one line is the middle row and each further line adds top, bottom, then the two diagonals.
inline constexpr int payline_count = 5;
using Payline = std::array<int, 3>;
inline constexpr std::array<Payline, payline_count> paylines{{
    {2, 5, 8}, // middle row
    {1, 4, 7}, // top row
    {3, 6, 9}, // bottom row
    {1, 5, 9}, // top left to bottom right
    {3, 5, 7}, // bottom left to top right
}};

} // namespace fg::reels
