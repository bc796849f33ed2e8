#include "tools/math/wheel_model.hpp"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <numeric>

namespace fg::math {
namespace {

// The angles the stored angle can take from the stored 0: multiples of `step` tenths. Every turn
// is a whole number of points, and each segment is a run of consecutive points.
struct Lattice {
    int step = tenths_per_turn;
    int points = 1;
    std::array<int, peak_count> turn{};             // points per turn, by peak
    std::array<int, wheel_segments + 1> first{};    // first point of each segment; last is `points`

    Lattice() {
        for (int peak = lowest_peak; peak <= highest_peak; ++peak) step = std::gcd(step, wheel_turn_tenths(peak));
        points = tenths_per_turn / step;
        for (int peak = lowest_peak; peak <= highest_peak; ++peak)
            turn[static_cast<std::size_t>(peak - lowest_peak)] = wheel_turn_tenths(peak) / step;
        for (int k = 0; k <= wheel_segments; ++k)
            first[static_cast<std::size_t>(k)] = (k * tenths_per_segment + step - 1) / step;
    }
    int segment_of_point(int point) const { return segment_of(point * step); }
};

// The distribution over the points after one more bonus.
std::vector<double> one_bonus(const Lattice& lattice, const std::vector<double>& before) {
    std::vector<double> after(before.size(), 0.0);
    for (int point = 0; point < lattice.points; ++point)
        for (int turn : lattice.turn)
            after[static_cast<std::size_t>((point + turn) % lattice.points)] +=
                before[static_cast<std::size_t>(point)] / peak_count;
    return after;
}

// Chance of each segment when the walk from 0 (given by its running sums) is turned by `start`
// points: segment k collects the points from first[k] - start to first[k + 1] - start, around.
std::array<double, wheel_segments> segment_chances(const Lattice& lattice, const std::vector<double>& running, int start) {
    const int n = lattice.points;
    std::array<double, wheel_segments> chance{};
    for (int k = 0; k < wheel_segments; ++k) {
        const int lo = ((lattice.first[static_cast<std::size_t>(k)] - start) % n + n) % n;
        const int hi = lo + lattice.first[static_cast<std::size_t>(k + 1)] - lattice.first[static_cast<std::size_t>(k)];
        auto sum = [&](int from, int to) { return running[static_cast<std::size_t>(to)] - running[static_cast<std::size_t>(from)]; };
        chance[static_cast<std::size_t>(k)] = hi <= n ? sum(lo, hi) : sum(lo, n) + sum(0, hi - n);
    }
    return chance;
}

double expected_plain(const std::array<double, wheel_segments>& chance) {
    double mean = 0;
    for (int k = 0; k < wheel_segments; ++k)
        mean += chance[static_cast<std::size_t>(k)] * plain_wheel_values[static_cast<std::size_t>(k)];
    return mean;
}

// The walk is a convolution on the cyclic group of points, so the characters are its
// eigenfunctions: the autocorrelations of the value follow from its Fourier coefficients and the
// characteristic function phi of one turn, the sum over m of phi^m being phi / (1 - phi).
double correlation_time(const Lattice& lattice, double mean, double mean_square) {
    const int n = lattice.points;
    std::vector<std::complex<double>> root(static_cast<std::size_t>(n)); // e^(2 pi i j / n)
    for (int j = 0; j < n; ++j) root[static_cast<std::size_t>(j)] = std::polar(1.0, 2 * std::numbers::pi * j / n);
    double summed = 0;
    for (int f = 1; f < n; ++f) {
        std::complex<double> coefficient = 0, phi = 0;
        for (int j = 0; j < n; ++j)
            coefficient += (plain_wheel_values[static_cast<std::size_t>(lattice.segment_of_point(j))] - mean) *
                           std::conj(root[static_cast<std::size_t>(f * j % n)]);
        coefficient /= n;
        for (int turn : lattice.turn) phi += root[static_cast<std::size_t>(f * turn % n)] / double(peak_count);
        summed += std::norm(coefficient) * (phi / (1.0 - phi)).real();
    }
    return 1 + 2 * summed / (mean_square - mean * mean);
}

} // namespace

RestingAngle resting_angle() {
    RestingAngle result;

    // From the stored 0 the angle only ever moves by whole turns of the table, so it stays on the
    // subgroup of the circle that they generate. A walk on a finite group that reaches every point
    // of it, with two turns one point apart (so no period), settles to the uniform law on it.
    const Lattice lattice;
    result.lattice_tenths = lattice.step;
    for (int point = 0; point < lattice.points; ++point)
        result.stationary[static_cast<std::size_t>(lattice.segment_of_point(point))] += 1.0 / lattice.points;

    for (int k = 0; k < wheel_segments; ++k) {
        const double p = result.stationary[static_cast<std::size_t>(k)];
        const double plain = plain_wheel_values[static_cast<std::size_t>(k)];
        const double multiplier = multiplier_wheel_values[static_cast<std::size_t>(k)];
        result.plain_mean += p * plain;
        result.plain_mean_square += p * plain * plain;
        result.multiplier_mean += p * multiplier;
        result.multiplier_mean_square += p * multiplier * multiplier;
    }
    result.correlation_time = correlation_time(lattice, result.plain_mean, result.plain_mean_square);
    result.uniform_plain_mean =
        std::accumulate(plain_wheel_values.begin(), plain_wheel_values.end(), 0.0) / wheel_segments;

    // From a given stored angle one bonus rests on only 31 angles, 36.6 degrees apart; the walk
    // from any reachable start is the walk from 0 turned by that start.
    std::vector<double> angle(static_cast<std::size_t>(lattice.points), 0.0);
    angle[0] = 1.0;
    for (int bonuses = 1; bonuses <= 20; ++bonuses) {
        angle = one_bonus(lattice, angle);
        if (bonuses > 5 && bonuses % 5 != 0) continue;
        std::vector<double> running(angle.size() + 1, 0.0);
        std::partial_sum(angle.begin(), angle.end(), running.begin() + 1);
        AfterBonuses after{bonuses, 0, 1e300, 0};
        for (int start = 0; start < lattice.points; ++start) {
            const auto chance = segment_chances(lattice, running, start);
            double distance = 0;
            for (int k = 0; k < wheel_segments; ++k)
                distance += std::abs(chance[static_cast<std::size_t>(k)] - result.stationary[static_cast<std::size_t>(k)]);
            after.distance = std::max(after.distance, distance / 2);
            after.plain_low = std::min(after.plain_low, expected_plain(chance));
            after.plain_high = std::max(after.plain_high, expected_plain(chance));
        }
        result.after.push_back(after);
    }
    return result;
}

} // namespace fg::math
