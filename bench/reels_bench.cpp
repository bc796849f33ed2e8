// How fast the engine plays: a spin (nine cells drawn, five lines evaluated) against a loop that
// only draws nine numbers, on one core and on all; and how long the exact report takes.
#include <benchmark/benchmark.h>

#include <thread>

#include "machine/reels/fast_random.hpp"
#include "machine/reels/randomize.hpp"
#include "machine/reels/spin.hpp"
#include "tools/math/figures.hpp"
#include "tools/math/monte_carlo.hpp"

namespace {

using namespace fg::reels;

void spins(benchmark::State& state) {
    FastRandom random(0x5eed + static_cast<std::uint64_t>(state.thread_index()));
    const PlayState play{5, 11, false, 200000.0};
    for (auto _ : state) {
        const SpinResult result = evaluatespin(randomize(random), play);
        benchmark::DoNotOptimize(result);
    }
    state.SetItemsProcessed(state.iterations());
}

void draw_only(benchmark::State& state) {
    FastRandom random(0x5eed + static_cast<std::uint64_t>(state.thread_index()));
    for (auto _ : state) {
        std::array<int, 9> numbers;
        for (int& n : numbers) n = random.uniform(first_reel_frame, last_reel_frame);
        benchmark::DoNotOptimize(numbers);
    }
    state.SetItemsProcessed(state.iterations());
}

// The game's own path: the virtual RandomSource with the standard library's engine.
void spins_game_random(benchmark::State& state) {
    fg::SeededRandom random(0x5eed + static_cast<std::uint64_t>(state.thread_index()));
    fg::RandomSource& source = random;
    const PlayState play{5, 11, false, 200000.0};
    for (auto _ : state) {
        const SpinResult result = evaluatespin(randomize(source), play);
        benchmark::DoNotOptimize(result);
    }
    state.SetItemsProcessed(state.iterations());
}

void exact_report(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(fg::math::exact_report(200000.0));
}

const int cores = fg::math::available_cores();

BENCHMARK(spins)->Threads(1)->Threads(cores)->UseRealTime();
BENCHMARK(draw_only)->Threads(1)->Threads(cores)->UseRealTime();
BENCHMARK(spins_game_random)->Threads(1);
BENCHMARK(exact_report)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
