#include "platform/sdl/cairo_pixels.hpp"
#include "platform/sdl/pixel_kernels.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using fg::CairoPixels;

// Each conversion must give what making the pixel straight and premultiplying it again gave,
// for every alpha and every channel cairo can write under it, each channel in its place.
TEST(CairoPixels, GiveWhatTheRoundTripThroughStraightAlphaGave)
{
    const CairoPixels::Straighten rules[] = {
        [](Uint32 c, Uint32 a) { return a == 0 || a == 255 ? c : std::min(c * 255 / a, 255u); },
        [](Uint32 c, Uint32 a) { return a == 0 ? 0u : Uint32(std::lround(std::clamp(c / double(a), 0.0, 1.0) * 255)); },
    };
    for (CairoPixels::Straighten straight : rules) {
        const CairoPixels pixels(straight);
        std::vector<Uint32> drawn, expected;
        for (Uint32 a = 0; a < 256; ++a)
            for (Uint32 c = 0; c <= a; ++c) {
                const Uint32 r = c, g = a - c, b = c / 2;
                drawn.push_back((a << 24) | (r << 16) | (g << 8) | b);
                expected.push_back((a << 24) | (straight(r, a) << 16) | (straight(g, a) << 8) | straight(b, a));
            }
        fg::premultiply(expected.data(), expected.data(), expected.size());
        std::vector<Uint32> converted(drawn.size());
        pixels.convert(drawn.data(), converted.data(), drawn.size());
        EXPECT_EQ(converted, expected);
        pixels.convert(drawn.data(), drawn.data(), drawn.size()); // in place
        EXPECT_EQ(drawn, expected);
    }
}

} // namespace
