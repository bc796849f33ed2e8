// Skipping the clear tiles of a picture changes no pixel: a picture that is transparent but
// for scattered specks and a disc, resampled under transforms that magnify, shrink, rotate,
// mirror and cut a source rectangle out of it, gives the same pixels with its clear tiles
// as without them.
#include "platform/sdl/pixel_ops.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace fg {
namespace {

SurfacePtr mostly_transparent_picture(int w, int h)
{
    SurfacePtr picture = make_surface(w, h);
    auto* pixels = static_cast<Uint32*>(picture->pixels);
    const int stride = picture->pitch / 4;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (std::hypot(x - w / 3.0, y - h / 2.0) < h / 5.0)
                pixels[y * stride + x] = 0xFF00FF00u;
    std::mt19937 random(24);
    for (int speck = 0; speck < 12; ++speck) // lone pixels, on tile edges too
        pixels[int(random() % unsigned(h)) * stride + int(random() % unsigned(w))] = 0x80402010u;
    pixels[0] = pixels[w - 1] = pixels[(h - 1) * stride] = 0xFFFFFFFFu;
    return picture;
}

int differing_pixels(const Resampled& a, const Resampled& b)
{
    if (!a.surface || !b.surface || a.surface->w != b.surface->w || a.surface->h != b.surface->h)
        return -1;
    int n = 0;
    for (int y = 0; y < a.surface->h; ++y)
        for (int x = 0; x < a.surface->w; ++x)
            n += static_cast<const Uint32*>(a.surface->pixels)[y * a.surface->pitch / 4 + x] !=
                 static_cast<const Uint32*>(b.surface->pixels)[y * b.surface->pitch / 4 + x];
    return n;
}

TEST(ClearTiles, SkippingThemChangesNoPixel)
{
    const SurfacePtr picture = mostly_transparent_picture(200, 120);
    const ClearTiles clear(*picture);
    struct Case {
        const char* what;
        double scale, degrees, tx, ty;
        SDL_Rect source;
    };
    const Case cases[] = {
        {"magnified", 3.1, 0, 0.25, 0.5, {0, 0, 200, 120}},
        {"shrunk far", 0.07, 0, 0.3, 0.1, {0, 0, 200, 120}},
        {"shrunk a little, rotated", 0.8, 33, 0.6, 0.2, {0, 0, 200, 120}},
        {"rotated steeply", 1.7, 101, 0.9, 0.4, {0, 0, 200, 120}},
        {"mirrored", -1.3, 180, 0.1, 0.7, {0, 0, 200, 120}},
        {"a cell of it", 2.2, 47, 0.5, 0.5, {17, 9, 90, 61}},
    };
    for (const Case& c : cases) {
        const double r = c.degrees * M_PI / 180, s = c.scale;
        const Affine m{s * std::cos(r), s * std::sin(r), -s * std::sin(r), s * std::cos(r), c.tx, c.ty};
        const double w = c.source.w, h = c.source.h;
        const Resampled plain = resample(*picture, c.source, w, h, m);
        const Resampled skipping = resample(*picture, c.source, w, h, m, &clear);
        EXPECT_EQ(differing_pixels(plain, skipping), 0) << c.what;
    }
}

} // namespace
} // namespace fg
