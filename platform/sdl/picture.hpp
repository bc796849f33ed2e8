// Decoded pictures in memory (ARGB8888, straight alpha): what the image, font and shape
// libraries make, and what both painters draw.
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

inline std::uint64_t next_picture_serial()
{
    static std::atomic<std::uint64_t> serial{0};
    return ++serial;
}

// A picture and the scale of its pixels relative to 1x picture pixels (0: stretch it
// over any box, whatever the source rectangle). The serial tells pictures apart even
// when memory is reused, so painters can cache what they derive from one.
struct Picture {
    SurfacePtr surface;
    double pixel_scale = 1;
    std::uint64_t serial = next_picture_serial();
    int width() const { return surface ? surface->w : 0; }
    int height() const { return surface ? surface->h : 0; }
};

// A new ARGB8888 surface, cleared to transparent.
inline SurfacePtr make_surface(int width, int height)
{
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (s)
        SDL_FillRect(s.get(), nullptr, 0);
    return s;
}

} // namespace fg
