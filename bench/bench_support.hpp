// What the game's benchmarks share: a headless engine's options in a scratch folder, and
// the floor every frame is measured against, copying one frame (1136 × 640 unless the
// benchmark's argument gives another width) as the window's present does.
#pragma once
#include "platform/engine.hpp"
#include "platform/sdl/picture.hpp"

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

namespace fg::bench {

// Scratch folders are the process's own, since benchmarks run at once on one machine would
// otherwise empty each other's; they go when the process ends.
struct ScratchFolders {
    std::vector<std::filesystem::path> made;
    ~ScratchFolders()
    {
        std::error_code ignored;
        for (const auto& dir : made)
            std::filesystem::remove_all(dir, ignored);
    }
};

inline EngineOptions headless_options(const char* scratch_name, int width = 1136, int height = 640)
{
    static ScratchFolders folders;
    const auto dir = std::filesystem::temp_directory_path() / (scratch_name + ("-" + std::to_string(getpid())));
    std::filesystem::remove_all(dir);
    folders.made.push_back(dir);
    EngineOptions o;
    o.headless = true;
    o.documents_dir = dir.string();
    o.resource_dir = FG_SOURCE_DIR;
    o.now = 1'700'000'000;
    o.seed = 1;
    o.display_width = width;
    o.display_height = height;
    return o;
}

// The display sizes the frame benchmarks take, by width: a small window and a phone's screen.
inline int height_for_width(int width) { return width == 2436 ? 1125 : 640; }

// A frame copied, not blended, onto another: the least a frame can cost to show.
inline void floor_copy_frame(benchmark::State& state)
{
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_Init(SDL_INIT_VIDEO);
    const int width = int(state.range(0));
    SurfacePtr frame = make_surface(width, height_for_width(width));
    SurfacePtr target = make_surface(width, height_for_width(width));
    SDL_SetSurfaceBlendMode(frame.get(), SDL_BLENDMODE_NONE);
    for (auto _ : state) {
        SDL_BlitSurface(frame.get(), nullptr, target.get(), nullptr);
        benchmark::DoNotOptimize(target->pixels);
    }
}

} // namespace fg::bench
