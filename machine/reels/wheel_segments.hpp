// The bonus wheel's sixteen segments of 22.5 degrees and what each pays.
#pragma once
#include <array>
#include <cmath>
#include <cstdint>

namespace fg::reels {

inline constexpr int wheel_segments = 16;
inline constexpr double segment_degrees = 360.0 / wheel_segments;
inline constexpr int multiplier_wheel_level = 11;

// Values under the pin by segment; the multiplier wheel's value is multiplied by the level.
inline constexpr std::array<int, wheel_segments> plain_wheel_values{
    300, 650, 500, 350, 550, 750, 250, 400, 800, 150, 1000, 700, 200, 400, 600, 100};
inline constexpr std::array<int, wheel_segments> multiplier_wheel_values{
    30, 65, 50, 35, 55, 75, 25, 40, 80, 15, 100, 70, 20, 40, 60, 10};

// Any turned rotation brought to 0 up to below 360 degrees.
inline double resting_rotation(double degrees)
{
    double rest = std::fmod(degrees, 360.0);
    if (rest < 0)
        rest += 360.0;
    return rest >= 360.0 ? 0.0 : rest;
}

// The segment under the pin at a resting rotation from 0 up to 360 degrees.
inline int segment_of_rotation(double degrees)
{
    const int k = static_cast<int>(std::floor(degrees / segment_degrees));
    return k < 0 ? 0 : (k >= wheel_segments ? wheel_segments - 1 : k);
}

// The value of a segment at a level, before doubling.
constexpr std::int64_t wheel_value(int segment, int level)
{
    return level < multiplier_wheel_level ? plain_wheel_values[static_cast<std::size_t>(segment)]
                                          : std::int64_t{multiplier_wheel_values[static_cast<std::size_t>(segment)]} * level;
}

// The award of a resting rotation: the segment's value, doubled while double payouts run.
inline std::int64_t wheel_award(double rotation, int level, bool doubled)
{
    const std::int64_t value = wheel_value(segment_of_rotation(rotation), level);
    return doubled ? 2 * value : value;
}

} // namespace fg::reels
