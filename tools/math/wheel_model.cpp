#include "tools/math/wheel_model.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace fg::math {
namespace {

// The distribution of the resting angle after one more bonus, from a distribution before it.
std::vector<double> one_bonus(const std::vector<double>& before) {
    std::vector<double> after(before.size(), 0.0);
    for (std::size_t angle = 0; angle < before.size(); ++angle) {
        if (before[angle] == 0) continue;
        for (int peak = lowest_peak; peak <= highest_peak; ++peak)
            after[static_cast<std::size_t>(advance(static_cast<int>(angle), peak))] += before[angle] / peak_count;
    }
    return after;
}

double expected_plain(const std::array<double, wheel_segments>& chance) {
    double mean = 0;
    for (int k = 0; k < wheel_segments; ++k) mean += chance[static_cast<std::size_t>(k)] * plain_wheel_values[static_cast<std::size_t>(k)];
    return mean;
}

} // namespace

RestingAngle resting_angle() {
    RestingAngle result;

    // From the stored 0 the angle only ever moves by whole turns of the table, so it stays on the
    // subgroup of the circle that they generate; a walk on a finite group that can reach every
    // point of it, with two steps one lattice point apart (so no period), settles to the
    // uniform distribution over that subgroup.
    int step = tenths_per_turn;
    for (int peak = lowest_peak; peak <= highest_peak; ++peak) step = std::gcd(step, wheel_turn_tenths(peak));
    result.lattice_tenths = step;
    const int points = tenths_per_turn / step;
    for (int point = 0; point < points; ++point)
        result.stationary[static_cast<std::size_t>(segment_of(point * step))] += 1.0 / points;

    for (int k = 0; k < wheel_segments; ++k) {
        const double p = result.stationary[static_cast<std::size_t>(k)];
        const double plain = plain_wheel_values[static_cast<std::size_t>(k)];
        const double multiplier = multiplier_wheel_values[static_cast<std::size_t>(k)];
        result.plain_mean += p * plain;
        result.plain_mean_square += p * plain * plain;
        result.multiplier_mean += p * multiplier;
        result.multiplier_mean_square += p * multiplier * multiplier;
    }
    result.uniform_plain_mean =
        std::accumulate(plain_wheel_values.begin(), plain_wheel_values.end(), 0.0) / wheel_segments;

    // One bonus from a given stored angle lands on only 31 angles, 36.6 degrees apart.
    result.first_bonus_plain_low = 1e300;
    result.first_bonus_plain_high = 0;
    for (int start = 0; start < tenths_per_turn; ++start) {
        std::array<double, wheel_segments> chance{};
        for (int peak = lowest_peak; peak <= highest_peak; ++peak)
            chance[static_cast<std::size_t>(segment_of(advance(start, peak)))] += 1.0 / peak_count;
        const double mean = expected_plain(chance);
        result.first_bonus_plain_low = std::min(result.first_bonus_plain_low, mean);
        result.first_bonus_plain_high = std::max(result.first_bonus_plain_high, mean);
    }

    // How fast the segment under the pin forgets the stored angle: the largest total-variation
    // distance, over the starts the walk can reach, between the segment after m bonuses and the
    // long run.
    std::vector<double> angle(tenths_per_turn, 0.0);
    angle[0] = 1.0;
    for (int bonuses = 1; bonuses <= 6; ++bonuses) {
        angle = one_bonus(angle);
        double worst = 0;
        for (int start = 0; start < tenths_per_turn; start += step) {
            std::array<double, wheel_segments> chance{};
            for (int point = 0; point < tenths_per_turn; ++point)
                if (angle[static_cast<std::size_t>(point)] > 0)
                    chance[static_cast<std::size_t>(segment_of((start + point) % tenths_per_turn))] +=
                        angle[static_cast<std::size_t>(point)];
            double distance = 0;
            for (int k = 0; k < wheel_segments; ++k)
                distance += std::abs(chance[static_cast<std::size_t>(k)] - result.stationary[static_cast<std::size_t>(k)]);
            worst = std::max(worst, distance / 2);
        }
        result.distance_after.push_back(worst);
    }
    return result;
}

} // namespace fg::math
