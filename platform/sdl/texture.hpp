// Owning wrappers of SDL textures and surfaces.
#pragma once
#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <memory>

namespace fg {

struct TextureDeleter {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};
struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using TexturePtr = std::unique_ptr<SDL_Texture, TextureDeleter>;
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

inline std::uint64_t next_texture_serial()
{
    static std::atomic<std::uint64_t> serial{0};
    return ++serial;
}

// A texture and the scale of its pixels relative to 1x picture pixels. The serial tells
// textures apart even when SDL reuses an address.
struct TextureEntry {
    TexturePtr texture;
    std::uint64_t serial = next_texture_serial();
    int width = 0;
    int height = 0;
    double pixel_scale = 1;
};

} // namespace fg
