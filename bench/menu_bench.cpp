// The main menu headless at 1136 × 640: one frame of it (the loop's work for a frame — the
// turning logo and the countdown — and painting it), and the cold start of the whole game
// to the menu's first frame. Beside them, the floors of the same run: clearing and copying
// a frame of that size, and an engine with nothing on its stage painting its first frame.
#include "app/game_app.hpp"

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <chrono>
#include <filesystem>
#include <memory>

namespace {

fg::EngineOptions options(const std::string& dir)
{
    fg::EngineOptions o;
    o.headless = true;
    o.documents_dir = dir;
    o.resource_dir = FG_SOURCE_DIR;
    o.now = 1'700'000'000;
    o.seed = 1;
    return o;
}

std::string scratch(const char* name)
{
    auto dir = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(dir);
    return dir.string();
}

void BM_MenuFrame(benchmark::State& state)
{
    fg::Engine engine(options(scratch("fg-bench-menu-frame")));
    fg::GameApp app(engine);
    app.launch();
    engine.loop().advance(1000); // shown, turning, counting down
    for (auto _ : state) {
        engine.loop().advance(17);
        engine.screen().render(engine.stage());
    }
}
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMillisecond);

void BM_FloorClearAndCopyFrame(benchmark::State& state)
{
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_Init(SDL_INIT_VIDEO);
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 1136, 640, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, 1136, 640, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, frame);
    for (auto _ : state) {
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    }
    SDL_DestroyTexture(texture);
    SDL_FreeSurface(frame);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}
BENCHMARK(BM_FloorClearAndCopyFrame)->Unit(benchmark::kMillisecond);

// Timed by hand: only the way to the first frame counts, not the teardown after it.
void BM_ColdStartToMenuFirstFrame(benchmark::State& state)
{
    for (auto _ : state) {
        const std::string dir = scratch("fg-bench-menu-start");
        const auto start = std::chrono::steady_clock::now();
        auto engine = std::make_unique<fg::Engine>(options(dir));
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
        const std::string dir = scratch("fg-bench-menu-floor");
        const auto start = std::chrono::steady_clock::now();
        auto engine = std::make_unique<fg::Engine>(options(dir));
        engine->screen().render(engine->stage());
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        engine.reset();
    }
}
BENCHMARK(BM_FloorEngineStartToEmptyFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

} // namespace

BENCHMARK_MAIN();
