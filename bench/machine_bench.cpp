// The machine's busiest frame, headless at 1136 × 640: the wheel spinning zoomed out with a
// celebration's coins in flight, one frame of game time and its drawing per iteration;
// beside the floor of clearing and copying a frame of that size.
#include "app/game_app.hpp"
#include "machine/luckyslots.hpp"
#include "platform/headless/driver.hpp"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

using nlohmann::json;

fg::EngineOptions options()
{
    const auto dir = std::filesystem::temp_directory_path() / "fg-bench-machine";
    std::filesystem::remove_all(dir);
    fg::EngineOptions o;
    o.headless = true;
    o.documents_dir = dir.string();
    o.resource_dir = FG_SOURCE_DIR;
    o.now = 1'700'000'000;
    o.seed = 1;
    return o;
}

void BM_WheelZoomedOutWithCoins(benchmark::State& state)
{
    fg::Engine engine(options());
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
    machine->celebration().startcelebration(fg::BannerKind::super_win);
    engine.loop().advance(600); // the first bursts are in the air
    for (auto _ : state) {
        engine.loop().advance(17);
        engine.screen().render(engine.stage());
    }
}
BENCHMARK(BM_WheelZoomedOutWithCoins)->Unit(benchmark::kMillisecond)->Iterations(120);

void BM_FloorClearAndCopyFrame(benchmark::State& state)
{
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_Init(SDL_INIT_VIDEO);
    fg::SurfacePtr frame = fg::make_surface(1136, 640);
    fg::SurfacePtr target = fg::make_surface(1136, 640);
    for (auto _ : state) {
        SDL_FillRect(target.get(), nullptr, 0xFF000000u);
        SDL_BlitSurface(frame.get(), nullptr, target.get(), nullptr);
    }
}
BENCHMARK(BM_FloorClearAndCopyFrame)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
