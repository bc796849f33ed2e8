/*
 * Converts pictures between straight and premultiplied alpha and computes facts about their pixels
 * on first request, keeping them for later calls.
 */
#include "platform/sdl/picture.hpp"

#include <algorithm>

namespace fg {

namespace {
// The pitch is in bytes, so the row offset is added before the cast to pixels.
Uint32* row(SDL_Surface& s, int y) { return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s.pixels) + y * s.pitch); }

// The nearest straight colour channel to a premultiplied one.
Uint32 unpremultiplied(Uint32 channel, Uint32 alpha) { return std::min(255u, (channel * 255 + alpha / 2) / alpha); }
} // namespace

Picture::Picture(SurfacePtr straight, double scale) : pixel_scale(scale), m_pixels(std::move(straight))
{
    if (!m_pixels)
        return;
    for (int y = 0; y < m_pixels->h; ++y)
        premultiply(row(*m_pixels, y), row(*m_pixels, y), std::size_t(m_pixels->w));
}

Picture Picture::of_premultiplied(SurfacePtr premultiplied, double scale)
{
    // The default constructor already draws a fresh serial; the pixels are taken over without
    // being multiplied again.
    Picture picture;
    picture.pixel_scale = scale;
    picture.m_pixels = std::move(premultiplied);
    return picture;
}

const ClearTiles* Picture::clear_tiles() const
{
    if (!m_clear_tiles && m_pixels)
        m_clear_tiles = std::make_unique<ClearTiles>(*m_pixels);
    return m_clear_tiles.get();
}

HalvedGridChange Picture::halved_grid_change() const
{
    // The optional tells "not measured yet" from a measured change of zero, so a picture is
    // measured once.
    if (!m_halved_grid_change)
        m_halved_grid_change = m_pixels ? fg::halved_grid_change(*m_pixels) : HalvedGridChange{};
    return *m_halved_grid_change;
}

SurfacePtr Picture::straight() const
{
    if (!m_pixels)
        return nullptr;
    SurfacePtr out = make_surface(m_pixels->w, m_pixels->h);
    if (!out)
        return out;
    for (int y = 0; y < m_pixels->h; ++y) {
        const Uint32* from = row(*m_pixels, y);
        Uint32* to = row(*out, y);
        for (int x = 0; x < m_pixels->w; ++x) {
            const Uint32 p = from[x], a = p >> 24;
            // Alpha 0 and 255 pass unchanged, which also keeps the division from meeting zero.
            // Otherwise the quotient is rounded: channel 64 at alpha 128 gives (16320 + 64) / 128
            // = 128.
            to[x] = a == 0 || a == 255 ? p
                                       : (a << 24) | (unpremultiplied((p >> 16) & 0xFF, a) << 16) |
                                             (unpremultiplied((p >> 8) & 0xFF, a) << 8) | unpremultiplied(p & 0xFF, a);
        }
    }
    return out;
}

} // namespace fg
