// The level-up screen's line about multiplied payouts, which start from level 11.
#pragma once
#include <string>

namespace fg {

inline std::string multiplier_notice(int level)
{
    return level <= 10 ? "Complete level 10 to start winning multiples!" : "Your winnings will now be multiplied!";
}

} // namespace fg
