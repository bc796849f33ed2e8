// The 24 goals of the achievements list, in display order. None is stored: each is worked
// out from the player record whenever the list is opened, so a credits goal is reached only
// while the credits stand at or above it.
#pragma once
#include "app/stores/records.hpp"

#include <array>
#include <string>

namespace fg {

// The four bands of the list, each with its row colour and icon.
enum class GoalBand { jackpot_won, level, bank_roll, jackpot_size };

struct Goal {
    std::string text;
    GoalBand band;
    double threshold;
};

const std::array<Goal, 24>& goals();
// The jackpot goal asks whether it was won; every other goal is an inclusive threshold.
bool reached(const Goal& goal, const PlayerScores& playerscores);

} // namespace fg
