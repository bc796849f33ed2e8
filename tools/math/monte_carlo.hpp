// Checking the exact figures by playing the real engine many times on every core.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/math/figures.hpp"

namespace fg::math {

struct SimulationSettings {
    std::uint64_t spins = 0;
    std::uint64_t seed = 1;
    int threads = 0; // 0: one per core this process may run on
    double jackpot = 200000.0;
};

struct Simulation {
    std::uint64_t spins = 0;
    int threads = 0;
    double seconds = 0;
    std::vector<Play> plays;
    std::vector<Figures> simulated; // the means only; no sd_ fields
};

// Every spin draws one grid and evaluates it for each of these plays.
std::vector<Play> simulated_plays(double jackpot);

// The work is cut into chunks that depend on the spin count alone, each with its own seeded
// generator and wheel, so the result is the same whatever the number of threads.
Simulation simulate(const SimulationSettings& settings);

// One simulated figure beside its exact value, with the simulation's standard error.
struct Check {
    Play play;
    std::string figure;
    double exact = 0, simulated = 0, standard_error = 0;
    // Differences in standard errors; 0 when both agree exactly on a figure that cannot vary.
    double z() const;
};
std::vector<Check> compare(const ExactReport& report, const Simulation& simulation);

int available_cores();

} // namespace fg::math
