// The collectable bonus: every four hours a free amount of credits that grows with the
// level, 1,000 to 5,000 below level 11 and 100 to 500 times the level from there on.
#pragma once
#include "platform/core/random_source.hpp"

#include <cstdint>

namespace fg {

inline constexpr std::int64_t bonus_interval_seconds = 14400;

std::int64_t bonus_amount(int level, RandomSource& random);

} // namespace fg
