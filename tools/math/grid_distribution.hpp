// Exact distributions of what the paylines show, as integer weights over all grids.
//
// A cell of reels 1 and 2 shows each symbol with weight (frames owned, bonus 0) out of 29, a cell
// of reel 3 with weight (frames owned) out of 30, and the nine cells are independent, so every
// grid has an integer weight and the weights of all grids sum to 29^6 x 30^3.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "machine/reels/line.hpp"

namespace fg::math {

using Weight = std::uint64_t;
using SymbolWeights = std::array<Weight, reels::symbol_count>;

// Weight of each symbol in one cell of the reel (1 to 3).
SymbolWeights cell_weights(int reel);

// One payline alone: weight of each rule out of 29 x 29 x 30. Every line has one cell per reel,
// so this is the same for all five lines.
struct LineDistribution {
    std::array<Weight, reels::line_rule_count> weight{};
    Weight total = 0;
};
LineDistribution line_distribution();

// How many of the played lines matched each rule (index none unused).
using RuleCounts = std::array<std::uint8_t, reels::line_rule_count>;

struct WeightedCounts {
    RuleCounts counts;
    Weight weight;
};

// Every combination of rules on lines 1 to linesplayed that some grid shows, with its weight.
struct GridDistribution {
    int linesplayed = 0;
    std::vector<WeightedCounts> entries;
    Weight total = 0;
};
GridDistribution grid_distribution(int linesplayed);

} // namespace fg::math
