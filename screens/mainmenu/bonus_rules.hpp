// The collectable bonus: every four hours a free amount of credits that grows with the
// level, 1,000 to 5,000 below level 11 and 100 to 500 times the level from there on.
// How long it still takes is always worked out from the stored ready time and the clock.
#pragma once
#include "platform/core/random_source.hpp"

#include <cstdint>

namespace fg {

inline constexpr std::int64_t bonus_interval_seconds = 14400;

std::int64_t bonus_amount(int level, RandomSource& random);

// Seconds from `now` until the bonus is ready. A ready time from a damaged document may lie
// anywhere, so the difference saturates instead of overflowing.
std::int64_t seconds_until(std::int64_t collecttime, std::int64_t now);

} // namespace fg
