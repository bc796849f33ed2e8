/*
 * Builds one table in the constructor, then converts pixels by looking up red, green and blue in
 * the 256 entries for their alpha; alpha itself is copied. After construction the table is only
 * read.
 */
#include "platform/sdl/cairo_pixels.hpp"

#include "platform/sdl/pixel_kernels.hpp"

namespace fg {

CairoPixels::CairoPixels(Straighten straight)
{
    std::array<Uint32, 256> row{};
    for (Uint32 alpha = 0; alpha < 256; ++alpha) {
        for (Uint32 channel = 0; channel < 256; ++channel)
            row[channel] = (alpha << 24) | straight(channel, alpha);
        // Each entry carries its channel in the lowest byte alone, the byte read back below, so
        // `straight` must return at most 255 or it would spill into the bits above.
        premultiply(row.data(), row.data(), row.size()); // as pictures do it
        for (Uint32 channel = 0; channel < 256; ++channel)
            m_again[alpha * 256 + channel] = Uint8(row[channel] & 0xFF);
    }
}

void CairoPixels::convert(const Uint32* from, Uint32* to, std::size_t count) const
{
    for (std::size_t i = 0; i < count; ++i) {
        const Uint32 p = from[i], alpha = p >> 24;
        const Uint8* again = &m_again[alpha * 256];
        to[i] = (alpha << 24) | (Uint32(again[(p >> 16) & 0xFF]) << 16) | (Uint32(again[(p >> 8) & 0xFF]) << 8) |
                again[p & 0xFF];
    }
}

} // namespace fg
