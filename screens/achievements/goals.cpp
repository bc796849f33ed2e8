/*
 * Keeps the fixed table of goals and judges a single goal against the player's record. The goal's
 * band selects which field of the record is compared with its threshold.
 */
#include "screens/achievements/goals.hpp"

namespace fg {

const std::array<Goal, 24>& goals()
{
    using B = GoalBand;
    // Built once, on the first call. Text and threshold are separate, so change them together. An
    // entry left out would still compile, as a blank jackpot_won goal with threshold 0.
    static const std::array<Goal, 24> list = {{
        {"Win the Jackpot", B::jackpot_won, 1},
        {"Reach Level 10", B::level, 10},
        {"Reach Level 50", B::level, 50},
        {"Reach Level 100", B::level, 100},
        {"Reach Level 200", B::level, 200},
        {"Reach Level 300", B::level, 300},
        {"Reach Level 400", B::level, 400},
        {"Reach Level 500", B::level, 500},
        {"Reach Level 750", B::level, 750},
        {"Reach Level 1000", B::level, 1000},
        {"Have a bank roll of $10,000", B::bank_roll, 10'000},
        {"Have a bank roll of $100,000", B::bank_roll, 100'000},
        {"Have a bank roll of $1,000,000", B::bank_roll, 1'000'000},
        {"Have a bank roll of $10,000,000", B::bank_roll, 10'000'000},
        {"Have a bank roll of $100,000,000", B::bank_roll, 100'000'000},
        {"Have a bank roll of $200,000,000", B::bank_roll, 200'000'000},
        {"Have a bank roll of $500,000,000", B::bank_roll, 500'000'000},
        {"Reach the Jackpot of $300,000", B::jackpot_size, 300'000},
        {"Reach the Jackpot of $500,000", B::jackpot_size, 500'000},
        {"Reach the Jackpot of $750,000", B::jackpot_size, 750'000},
        {"Reach the Jackpot of $1,000,000", B::jackpot_size, 1'000'000},
        {"Reach the Jackpot of $1,500,000", B::jackpot_size, 1'500'000},
        {"Reach the Jackpot of $2,000,000", B::jackpot_size, 2'000'000},
        {"Reach the Jackpot of $5,000,000", B::jackpot_size, 5'000'000},
    }};
    return list;
}

bool reached(const Goal& goal, const PlayerScores& p)
{
    switch (goal.band) {
    case GoalBand::jackpot_won:
        // Equality, not a minimum: with the table's threshold of 1, a stored 2 would not count as
        // won.
        return p.jackpot == goal.threshold;
    case GoalBand::level:
        return p.level >= goal.threshold;
    case GoalBand::bank_roll:
        // A double holds whole numbers exactly up to 2^53, far above the largest threshold, so the
        // cast cannot tip a goal: 9,999 misses 10,000 and 10,000 meets it.
        return static_cast<double>(p.totalcredits) >= goal.threshold;
    case GoalBand::jackpot_size:
        return p.progressive >= goal.threshold;
    }
    return false;
}

} // namespace fg
