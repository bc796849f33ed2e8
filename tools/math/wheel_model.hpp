// The bonus wheel as the mathematics sees it: its segment values, how far one spin turns it,
// and where the stored resting angle settles over many bonuses.
//
// Angles are kept in tenths of a degree: the start angle and every turn are whole tenths, so the
// walk of the resting angle is exact and segment edges are never blurred by rounding.
#pragma once
#include "machine/reels/wheel_segments.hpp"

#include <array>
#include <cstdint>
#include <vector>

namespace fg::math {

using reels::multiplier_wheel_level;
using reels::multiplier_wheel_values;
using reels::plain_wheel_values;
using reels::wheel_segments;
using reels::wheel_value;
inline constexpr int tenths_per_turn = 3600;
inline constexpr int tenths_per_segment = tenths_per_turn / wheel_segments; // 22.5 degrees
static_assert(tenths_per_segment * wheel_segments == tenths_per_turn);

// The peak speed is a whole number from 40 to 70 tenths of a degree per frame.
inline constexpr int lowest_peak = 40;
inline constexpr int highest_peak = 70;
inline constexpr int peak_count = highest_peak - lowest_peak + 1;

// Speed rises linearly to the peak over 2200 ms and falls to 0 over 10000 ms, at 60 frames per
// second. Each frame turns the wheel by the speed reached at that frame's time, so the rise adds
// peak x (132 + 1) / 2 and the fall peak x (600 - 1) / 2: peak x 366 in all.
inline constexpr int frames_up = 2200 * 60 / 1000;
inline constexpr int frames_down = 10000 * 60 / 1000;
static_assert((frames_up + 1 + frames_down - 1) % 2 == 0);
constexpr int wheel_turn_tenths(int peak_tenths) { return peak_tenths * (frames_up + frames_down) / 2; }

constexpr int segment_of(int rotation_tenths) { return rotation_tenths / tenths_per_segment; }
constexpr int advance(int rotation_tenths, int peak_tenths) {
    return (rotation_tenths + wheel_turn_tenths(peak_tenths)) % tenths_per_turn;
}

// How far the wheel still depends on the stored angle after some bonuses, over every start the
// walk can reach: the worst total-variation distance of the segment from the long run, and the
// lowest and highest expected plain value.
struct AfterBonuses {
    int bonuses = 0;
    double distance = 0;
    double plain_low = 0, plain_high = 0;
};

// What the resting angle does over bonuses, derived from the turn and the stored start angle.
struct RestingAngle {
    int lattice_tenths = 0;                          // the stored angle stays on multiples of this
    std::array<double, wheel_segments> stationary{}; // long-run chance of each segment
    double plain_mean = 0, plain_mean_square = 0;    // plain wheel value in the long run
    double multiplier_mean = 0, multiplier_mean_square = 0;
    double uniform_plain_mean = 0; // if the angle were uniform over the circle instead
    // Successive awards are correlated through the stored angle: the variance of a long run's
    // total is that of independent awards times this (1 + twice the summed autocorrelations).
    double correlation_time = 1;
    std::vector<AfterBonuses> after;
};

RestingAngle resting_angle();

} // namespace fg::math
