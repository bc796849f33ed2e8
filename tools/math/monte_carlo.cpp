/*
 * Plays random spins for a fixed set of plays and sets the measured figures beside the exact ones.
 * simulate cuts the spins into chunks, worker threads draw chunk numbers from a shared counter,
 * run_chunk fills the thread's own tallies, and these are merged under a lock. figures_of turns
 * the sums into figures, which compare pairs with an ExactReport. A chunk's seed and size do not
 * depend on the thread, so equal spins and seed give equal tallies at any thread count.
 */
#include "tools/math/monte_carlo.hpp"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <mutex>
#include <thread>

#include "machine/reels/fast_random.hpp"
#include "machine/reels/randomize.hpp"
#include "machine/reels/spin.hpp"

namespace fg::math {
namespace {

using reels::Outcome;

// The wheels and the generator start afresh in each chunk, so another limit changes the results of
// a given seed.
inline constexpr std::uint64_t max_chunks = 1024;
// Each level must also be in report_levels, or figures_for throws during compare.
inline constexpr std::array<int, 3> simulated_levels{1, 11, 200};

// Whole-number sums, so the merged result is the same in whatever order the threads finish;
// floating-point sums could round differently.
struct Tally {
    std::uint64_t line_credits = 0;
    std::uint64_t wheel_credits = 0;
    std::uint64_t jackpot_lines = 0;
    std::array<std::uint64_t, reels::outcome_count> outcome{};

    void add(const Tally& other) {
        line_credits += other.line_credits;
        wheel_credits += other.wheel_credits;
        jackpot_lines += other.jackpot_lines;
        for (std::size_t i = 0; i < outcome.size(); ++i) outcome[i] += other.outcome[i];
    }
};

// One chunk of spins with its own generator; each play keeps its own wheel, whose resting angle
// carries from bonus to bonus as the stored angle does in the game.
void run_chunk(std::uint64_t seed, std::uint64_t spins, const std::vector<reels::PlayState>& plays,
               std::vector<Tally>& tallies) {
    reels::FastRandom random(seed);
    std::vector<int> rotation(plays.size(), 0);
    for (std::uint64_t spin = 0; spin < spins; ++spin) {
        // One grid serves all the plays, which saves random numbers but means that the checks of
        // different plays are not independent.
        const reels::ResultCells cells = reels::randomize(random);
        for (std::size_t i = 0; i < plays.size(); ++i) {
            const reels::SpinResult result = reels::evaluatespin(cells, plays[i]);
            Tally& tally = tallies[i];
            tally.line_credits += static_cast<std::uint64_t>(result.totalwin);
            tally.jackpot_lines += result.jackpot ? 1 : 0;
            ++tally.outcome[static_cast<std::size_t>(result.outcome)];
            if (result.outcome == Outcome::wheel) {
                // Drawn from the same generator as the grids, so adding a play can change the
                // later grids of a chunk.
                rotation[i] = advance(rotation[i], random.uniform(lowest_peak, highest_peak));
                const std::int64_t value = wheel_value(segment_of(rotation[i]), plays[i].level);
                tally.wheel_credits += static_cast<std::uint64_t>(plays[i].doublepayouts ? 2 * value : value);
            }
        }
    }
}

// Expects spins above 0. With 1000 spins at a bet of 10, 9500 line credits give 0.95. The sd_
// fields stay 0, since compare takes the exact ones.
Figures figures_of(const Tally& tally, const Play& play, std::uint64_t spins) {
    Figures f;
    const double n = static_cast<double>(spins);
    const double bet = static_cast<double>(play.linesplayed) * play.level;
    f.rtp_lines = static_cast<double>(tally.line_credits) / (n * bet);
    f.rtp_wheel = static_cast<double>(tally.wheel_credits) / (n * bet);
    f.rtp_total = f.rtp_lines + f.rtp_wheel;
    for (std::size_t i = 0; i < f.outcome.size(); ++i) f.outcome[i] = static_cast<double>(tally.outcome[i]) / n;
    f.p_wheel = f.outcome[static_cast<std::size_t>(Outcome::wheel)];
    f.hit_frequency = 1.0 - f.outcome[static_cast<std::size_t>(Outcome::none)];
    f.p_jackpot_line = static_cast<double>(tally.jackpot_lines) / n;
    return f;
}

// Standard error of a chance measured over n spins: p = 0.1 and n = 10000 give 0.003. The floor at
// zero catches a p rounded to just above 1.
double proportion_error(double p, double n) { return std::sqrt(std::max(0.0, p * (1 - p)) / n); }

} // namespace

int available_cores() {
    cpu_set_t set;
    // The affinity mask counts the cores this process may run on, which can be fewer than the
    // machine has.
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    // hardware_concurrency returns 0 when it cannot tell, hence the floor of 1.
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

std::vector<Play> simulated_plays(double jackpot) {
    std::vector<Play> plays;
    for (bool doubled : {false, true})
        for (int level : simulated_levels)
            for (int lines = 1; lines <= reels::payline_count; ++lines) plays.push_back({lines, level, doubled, jackpot});
    return plays;
}

Simulation simulate(const SimulationSettings& settings) {
    Simulation simulation;
    simulation.spins = settings.spins;
    simulation.plays = simulated_plays(settings.jackpot);
    std::vector<reels::PlayState> states;
    // states keeps the order of simulation.plays, and the tallies follow it, so one index links
    // all three.
    for (const Play& play : simulation.plays)
        states.push_back({play.linesplayed, play.level, play.doublepayouts, play.jackpot});

    // 10 spins make 10 chunks and a million make 1024. The lower limit of 1 keeps the divisions by
    // chunks defined.
    const std::uint64_t chunks = std::clamp<std::uint64_t>(settings.spins, 1, max_chunks);
    simulation.threads = static_cast<int>(
        std::min<std::uint64_t>(chunks, static_cast<std::uint64_t>(settings.threads > 0 ? settings.threads : available_cores())));

    std::vector<Tally> total(states.size());
    std::atomic<std::uint64_t> next_chunk{0};
    std::mutex merge;
    const auto started = std::chrono::steady_clock::now();
    auto worker = [&] {
        std::vector<Tally> mine(states.size());
        // fetch_add hands each number to one thread; a thread stops when it draws one at or past
        // chunks.
        for (std::uint64_t chunk; (chunk = next_chunk.fetch_add(1)) < chunks;) {
            // The multiplier is odd, so different chunks give different values even before
            // splitmix64 mixes them.
            std::uint64_t seed = settings.seed ^ (chunk * 0xd1b54a32d192ed03ULL);
            // The remainder goes to the first chunks: 2500 spins in 1024 chunks give 452 chunks of
            // 3 and 572 of 2.
            const std::uint64_t spins = settings.spins / chunks + (chunk < settings.spins % chunks ? 1 : 0);
            run_chunk(reels::FastRandom::splitmix64(seed), spins, states, mine);
        }
        const std::lock_guard lock(merge);
        for (std::size_t i = 0; i < total.size(); ++i) total[i].add(mine[i]);
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < simulation.threads; ++t) threads.emplace_back(worker);
    // The workers hold references to locals here, and total is complete only after the last join.
    for (std::thread& thread : threads) thread.join();
    simulation.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    for (std::size_t i = 0; i < total.size(); ++i)
        simulation.simulated.push_back(figures_of(total[i], simulation.plays[i], settings.spins));
    return simulation;
}

double Check::z() const {
    // An exact 0.1 against a simulated 0.106 with error 0.003 gives z = 2.
    if (standard_error > 0) return (simulated - exact) / standard_error;
    // The error is 0 when the exact chance is 0 or 1, for instance; a differing simulation then
    // counts as infinitely far off.
    return simulated == exact ? 0.0 : std::numeric_limits<double>::infinity();
}

std::vector<Check> compare(const ExactReport& report, const Simulation& simulation) {
    std::vector<Check> checks;
    const double n = static_cast<double>(simulation.spins);
    for (std::size_t i = 0; i < simulation.plays.size(); ++i) {
        const Play& play = simulation.plays[i];
        // figures_for does not compare jackpots, so report and simulation must be made with the
        // same amount.
        const Figures& exact = figures_for(report, play.linesplayed, play.level, play.doublepayouts);
        const Figures& simulated = simulation.simulated[i];
        // Member pointers pick the figure and its deviation. The error uses the exact deviation,
        // so it does not depend on the luck of the run.
        auto mean = [&](const char* name, double Figures::*figure, double Figures::*sd) {
            checks.push_back({play, name, exact.*figure, simulated.*figure, exact.*sd / std::sqrt(n)});
        };
        auto chance = [&](std::string name, double e, double s) {
            checks.push_back({play, std::move(name), e, s, proportion_error(e, n)});
        };
        mean("rtp_lines", &Figures::rtp_lines, &Figures::sd_lines);
        mean("rtp_wheel", &Figures::rtp_wheel, &Figures::sd_wheel);
        mean("rtp_total", &Figures::rtp_total, &Figures::sd_total);
        chance("hit_frequency", exact.hit_frequency, simulated.hit_frequency);
        chance("p_jackpot_line", exact.p_jackpot_line, simulated.p_jackpot_line);
        for (int o = 0; o < reels::outcome_count; ++o)
            chance("p_" + std::string(reels::outcome_name(static_cast<Outcome>(o))),
                   exact.outcome[static_cast<std::size_t>(o)], simulated.outcome[static_cast<std::size_t>(o)]);
    }
    return checks;
}

} // namespace fg::math
