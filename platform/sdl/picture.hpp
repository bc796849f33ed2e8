// Decoded pictures in memory (ARGB8888, straight alpha): what the image, font and shape
// libraries make, and what both painters draw. The painter in memory draws them
// premultiplied, converted once on first use.
#pragma once
#include "platform/sdl/pixel_kernels.hpp"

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
// A new ARGB8888 surface, cleared to transparent.
inline SurfacePtr make_surface(int width, int height)
{
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (s)
        SDL_FillRect(s.get(), nullptr, 0);
    return s;
}

struct Picture {
    SurfacePtr surface;
    double pixel_scale = 1;
    std::uint64_t serial = next_picture_serial();
    int width() const { return surface ? surface->w : 0; }
    int height() const { return surface ? surface->h : 0; }
    // The pixels premultiplied by their alpha (null without a surface).
    const SDL_Surface* premultiplied() const
    {
        if (!m_premultiplied && surface) {
            m_premultiplied = make_surface(surface->w, surface->h);
            if (m_premultiplied)
                for (int y = 0; y < surface->h; ++y)
                    premultiply(reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch),
                                reinterpret_cast<Uint32*>(static_cast<Uint8*>(m_premultiplied->pixels) + y * m_premultiplied->pitch),
                                std::size_t(surface->w));
        }
        return m_premultiplied.get();
    }

private:
    mutable SurfacePtr m_premultiplied;
};

} // namespace fg
