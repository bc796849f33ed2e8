// Decoded pictures in memory (ARGB8888): what the image, font and shape libraries make, and
// what both painters draw. A picture keeps one copy of its pixels, premultiplied by their
// alpha as the painter in memory draws them; the straight pixels that a renderer's texture
// takes are made again on the rare read that needs them.
#pragma once
#include "platform/sdl/clear_tiles.hpp"
#include "platform/sdl/halved_grid.hpp"
#include "platform/sdl/pixel_kernels.hpp"

#include <SDL.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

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

// An ARGB8888 surface over `pixels` (from SDL_malloc or SDL_calloc, or null), which it
// frees with SDL_free.
inline SurfacePtr surface_owning(void* pixels, int width, int height)
{
    if (!pixels)
        return nullptr;
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, width * 4, SDL_PIXELFORMAT_ARGB8888));
    if (!s) {
        SDL_free(pixels);
        return s;
    }
    s->flags &= ~Uint32(SDL_PREALLOC); // SDL_FreeSurface frees the pixels, with SDL_free
    return s;
}

// A new ARGB8888 surface, cleared to transparent. Its memory comes zeroed from calloc: for
// a large surface, fresh pages that are first touched when drawn on, and not written twice
// (SDL's own surfaces are cleared as they are made).
inline SurfacePtr make_surface(int width, int height)
{
    if (width <= 0 || height <= 0)
        return SurfacePtr(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    return surface_owning(SDL_calloc(std::size_t(width) * std::size_t(height), 4), width, height);
}

// A new ARGB8888 surface whose pixels are left as the memory had them, for a maker that
// writes every one of them: pictures made in every frame (resamplings, texts) and decoded
// ones are not cleared first, and their pages are first touched by whoever fills them.
inline SurfacePtr make_unfilled_surface(int width, int height)
{
    if (width <= 0 || height <= 0)
        return make_surface(width, height);
    return surface_owning(SDL_malloc(std::size_t(width) * std::size_t(height) * 4), width, height);
}

// A picture and the scale of its pixels relative to 1x picture pixels (0: stretch it
// over any box, whatever the source rectangle). The serial tells pictures apart even
// when memory is reused, so painters can cache what they derive from one.
class Picture {
public:
    Picture() = default;
    // Takes an ARGB8888 surface of straight alpha and premultiplies it in place.
    explicit Picture(SurfacePtr straight, double scale = 1);
    // Takes an ARGB8888 surface already premultiplied.
    static Picture of_premultiplied(SurfacePtr premultiplied, double scale = 1);

    double pixel_scale = 1;
    std::uint64_t serial = next_picture_serial();
    int width() const { return m_pixels ? m_pixels->w : 0; }
    int height() const { return m_pixels ? m_pixels->h : 0; }
    // The pixels premultiplied by their alpha (null without pixels).
    const SDL_Surface* premultiplied() const { return m_pixels.get(); }
    // A new surface of the pixels in straight alpha (null without pixels).
    SurfacePtr straight() const;
    // Where the picture is transparent (null without pixels); found on first use, which
    // must not be on two threads at once.
    const ClearTiles* clear_tiles() const;
    // How the halved sampling grid changes the picture; found on first use, as the tiles.
    HalvedGridChange halved_grid_change() const;

private:
    SurfacePtr m_pixels;
    mutable std::unique_ptr<ClearTiles> m_clear_tiles;
    mutable std::optional<HalvedGridChange> m_halved_grid_change;
};

} // namespace fg
