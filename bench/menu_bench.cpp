// The main menu headless at 1136 × 640: one frame of it (the loop's work for a frame — the
// turning logo and the countdown — and painting it), and the cold start of the whole game
// to the menu's first frame. Beside them, the floors of the same run: copying a frame
// of that size, and an engine with nothing on its stage painting its first frame.
#include "app/game_app.hpp"
#include "bench/bench_support.hpp"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

void BM_MenuFrame(benchmark::State& state)
{
    fg::Engine engine(fg::bench::headless_options("fg-bench-menu-frame"));
    fg::GameApp app(engine);
    app.launch();
    engine.loop().advance(1000); // shown, turning, counting down
    for (auto _ : state) {
        engine.loop().advance(17);
        engine.screen().render(engine.stage());
    }
}
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMillisecond);

BENCHMARK(fg::bench::floor_copy_frame)->Name("BM_FloorCopyFrame")->Arg(1136)->Unit(benchmark::kMillisecond);

// Timed by hand: only the way to the first frame counts, not the teardown after it.
void BM_ColdStartToMenuFirstFrame(benchmark::State& state)
{
    for (auto _ : state) {
        const auto options = fg::bench::headless_options("fg-bench-menu-start");
        const auto start = std::chrono::steady_clock::now();
        auto engine = std::make_unique<fg::Engine>(options);
        auto app = std::make_unique<fg::GameApp>(*engine);
        app->launch();
        engine->screen().render(engine->stage());
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        app.reset();
        engine.reset();
    }
}
BENCHMARK(BM_ColdStartToMenuFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

void BM_FloorEngineStartToEmptyFrame(benchmark::State& state)
{
    for (auto _ : state) {
        const auto options = fg::bench::headless_options("fg-bench-menu-floor");
        const auto start = std::chrono::steady_clock::now();
        auto engine = std::make_unique<fg::Engine>(options);
        engine->screen().render(engine->stage());
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        engine.reset();
    }
}
BENCHMARK(BM_FloorEngineStartToEmptyFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

} // namespace

BENCHMARK_MAIN();
