// The machine's busiest frame, headless at 1136 × 640: the wheel spinning zoomed out with a
// celebration's coins in flight, one frame of game time and its drawing per iteration;
// beside the floor of clearing and copying a frame of that size.
#include "app/game_app.hpp"
#include "bench/bench_support.hpp"
#include "machine/luckyslots.hpp"
#include "platform/headless/driver.hpp"

#include <benchmark/benchmark.h>


namespace {

using nlohmann::json;

void BM_WheelZoomedOutWithCoins(benchmark::State& state)
{
    fg::Engine engine(fg::bench::headless_options("fg-bench-machine"));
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
    for (auto _ : state) {
        engine.loop().advance(17);
        engine.screen().render(engine.stage());
    }
}
BENCHMARK(BM_WheelZoomedOutWithCoins)->Unit(benchmark::kMillisecond)->Iterations(120);

BENCHMARK(fg::bench::floor_clear_and_copy_frame)->Name("BM_FloorClearAndCopyFrame")->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
