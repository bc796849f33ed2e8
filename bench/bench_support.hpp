// What the game's benchmarks share: a headless engine's options in a scratch folder, and
// the floor every frame is measured against, clearing and copying a 1136 × 640 frame.
#pragma once
#include "platform/engine.hpp"
#include "platform/sdl/picture.hpp"

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <filesystem>
#include <string>

namespace fg::bench {

inline EngineOptions headless_options(const char* scratch_name)
{
    const auto dir = std::filesystem::temp_directory_path() / scratch_name;
    std::filesystem::remove_all(dir);
    EngineOptions o;
    o.headless = true;
    o.documents_dir = dir.string();
    o.resource_dir = FG_SOURCE_DIR;
    o.now = 1'700'000'000;
    o.seed = 1;
    return o;
}

inline void floor_clear_and_copy_frame(benchmark::State& state)
{
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_Init(SDL_INIT_VIDEO);
    SurfacePtr frame = make_surface(1136, 640);
    SurfacePtr target = make_surface(1136, 640);
    for (auto _ : state) {
        SDL_FillRect(target.get(), nullptr, 0xFF000000u);
        SDL_BlitSurface(frame.get(), nullptr, target.get(), nullptr);
        benchmark::DoNotOptimize(target->pixels);
    }
}

} // namespace fg::bench
