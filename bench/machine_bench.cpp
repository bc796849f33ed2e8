// The machine's frames, headless, each beside the floor of copying a frame of that size: the
// busiest (the wheel spinning zoomed out with a celebration's coins in flight, one frame of
// game time and its drawing per iteration) at 1136 × 640 and at a phone's 2436 × 1125,
// painted by one thread, by two as on a small machine and by as many as the painter takes
// here; and at 1136 × 640 the idle machine with nothing changed (the frame is recorded,
// found unchanged and not drawn), and the idle machine where only the jackpot's digits
// moved on by a cent.
#include "app/game_app.hpp"
#include "bench/bench_support.hpp"
#include "machine/luckyslots.hpp"
#include "platform/headless/driver.hpp"
#include "platform/sdl/paint_workers.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>


namespace {

using nlohmann::json;

double damaged_pixels(fg::Screen& screen)
{
    double pixels = 0;
    for (const SDL_Rect& r : screen.damage())
        pixels += double(r.w) * r.h;
    return pixels;
}

// An engine whose frame painter paints with `threads` threads.
std::unique_ptr<fg::Engine> engine_painting_with(int threads, int width, const char* scratch_name)
{
    const char* before = std::getenv("FG_PAINT_THREADS");
    const std::string kept = before ? before : "";
    setenv("FG_PAINT_THREADS", std::to_string(threads).c_str(), 1);
    auto engine = std::make_unique<fg::Engine>(
        fg::bench::headless_options(scratch_name, width, fg::bench::height_for_width(width)));
    if (before)
        setenv("FG_PAINT_THREADS", kept.c_str(), 1);
    else
        unsetenv("FG_PAINT_THREADS");
    return engine;
}

void BM_WheelZoomedOutWithCoins(benchmark::State& state)
{
    auto painting = engine_painting_with(int(state.range(0)), int(state.range(1)), "fg-bench-machine");
    fg::Engine& engine = *painting;
    fg::GameApp app(engine);
    app.launch();
    fg::Driver driver(engine, app);
    auto run = [&driver](json command) { driver.execute(command); };
    run({{"cmd", "tap"}, {"id", "play"}});
    run({{"cmd", "advance"}, {"ms", 3200}});
    run({{"cmd", "rig"}, {"frames", {15, 19, 23, 15, 19, 23, 15, 27, 15}}});
    run({{"cmd", "tap"}, {"id", "spin"}});
    run({{"cmd", "advance"}, {"ms", 5600}});
    run({{"cmd", "rig"}, {"wheel", 70}});
    run({{"cmd", "touch"}, {"id", "bonusspin"}, {"phase", "began"}});
    run({{"cmd", "advance"}, {"ms", 2500}});
    auto* machine = static_cast<fg::LuckySlots*>(engine.scenes().scene("luckyslots"));
    machine->celebration().startcelebration(fg::BannerKind::super_win, 250000);
    engine.loop().advance(600); // the first bursts are in the air
    // Drawn once before timing, as a window has drawn the scene on its way here: the timed
    // frames are the busy ones, not the scene's first, which decodes all its pictures.
    engine.screen().render(engine.stage());
    double rectangles = 0, pixels = 0;
    for (auto _ : state) {
        engine.loop().advance(17);
        engine.screen().render(engine.stage());
        rectangles += double(engine.screen().damage().size());
        pixels += damaged_pixels(engine.screen());
    }
    state.counters["damage_rects"] = benchmark::Counter(rectangles, benchmark::Counter::kAvgIterations);
    state.counters["damaged_px"] = benchmark::Counter(pixels, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WheelZoomedOutWithCoins)
    ->ArgNames({"threads", "width"})
    ->Apply([](benchmark::internal::Benchmark* b) {
        const int all = fg::PaintWorkers::preferred_threads();
        for (int width : {1136, 2436})
            for (int threads = 1; threads <= all; threads = threads < 2 ? threads + 1 : std::max(all, threads + 1))
                b->Args({threads, width});
    })
    ->Unit(benchmark::kMillisecond)
    ->Iterations(120);

// The machine after the glide down to the reels, waiting for a spin; `dy` drags it so far
// down that the jackpot's display above the reels shows.
struct IdleMachine {
    fg::Engine engine{fg::bench::headless_options("fg-bench-machine-idle")};
    fg::GameApp app{engine};
    explicit IdleMachine(double dy = 0)
    {
        app.launch();
        fg::Driver driver(engine, app);
        driver.execute({{"cmd", "tap"}, {"id", "play"}});
        engine.loop().advance(3200);
        if (dy != 0)
            driver.execute({{"cmd", "drag"}, {"id", "machine"}, {"dy", dy}});
        engine.loop().advance(500);
        engine.screen().render(engine.stage());
    }
};

void BM_IdleMachineNothingChanged(benchmark::State& state)
{
    IdleMachine idle;
    long long drawn = 0;
    for (auto _ : state)
        drawn += idle.engine.screen().render(idle.engine.stage());
    state.counters["drawn"] = double(drawn);
}
BENCHMARK(BM_IdleMachineNothingChanged)->Unit(benchmark::kMillisecond);

void BM_IdleMachineJackpotDigitsOnly(benchmark::State& state)
{
    IdleMachine idle(400);
    double pixels = 0;
    for (auto _ : state) {
        state.PauseTiming();
        idle.engine.loop().advance(100); // one tick of the jackpot
        state.ResumeTiming();
        idle.engine.screen().render(idle.engine.stage());
        pixels += damaged_pixels(idle.engine.screen());
    }
    state.counters["damaged_px"] = benchmark::Counter(pixels, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_IdleMachineJackpotDigitsOnly)->Unit(benchmark::kMillisecond);

BENCHMARK(fg::bench::floor_copy_frame)
    ->Name("BM_FloorCopyFrame")
    ->ArgName("width")
    ->Arg(1136)
    ->Arg(2436)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
