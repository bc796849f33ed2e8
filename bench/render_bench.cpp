// A headless frame of 300 transformed, semi-transparent images and 40 texts at 1136 × 640,
// beside the floor of only clearing and copying a frame of that size; and a cold start of
// the whole game to its first frame.
#include "app/game_app.hpp"
#include "platform/display/image.hpp"
#include "platform/display/text.hpp"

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

void BM_FrameOf300ImagesAnd40Texts(benchmark::State& state)
{
    fg::Engine engine(options(scratch("fg-bench-frame")));
    fg::Stage& stage = engine.stage();
    const char* pictures[] = {"images/gold_frame.png", "images/tinywin.png", "images/lucky.png", "images/close.png"};
    for (int i = 0; i < 300; ++i) {
        auto image = stage.scenes().insert(std::make_shared<fg::Image>(pictures[i % 4], 40, 30));
        image->x = (i * 37) % 560;
        image->y = (i * 53) % 310;
        image->rotation = (i * 13) % 360;
        image->x_scale = image->y_scale = 0.8 + (i % 5) * 0.1;
        image->alpha = 0.5 + (i % 4) * 0.1;
    }
    for (int i = 0; i < 40; ++i) {
        auto text = stage.scenes().insert(std::make_shared<fg::Text>(
            engine.text_measure(), "$ " + std::to_string(1000 * i), fg::FontSpec{"MyriadPro-Black", 14}));
        text->x = (i * 71) % 540 + 10;
        text->y = (i * 29) % 300 + 10;
    }
    for (auto _ : state)
        engine.screen().render(stage);
}
BENCHMARK(BM_FrameOf300ImagesAnd40Texts)->Unit(benchmark::kMillisecond);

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
void BM_ColdStartToFirstFrame(benchmark::State& state)
{
    for (auto _ : state) {
        const std::string dir = scratch("fg-bench-start");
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
BENCHMARK(BM_ColdStartToFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

} // namespace

BENCHMARK_MAIN();
