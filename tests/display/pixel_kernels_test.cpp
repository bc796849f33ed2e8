// Every form of the drawing kernels this processor runs gives the pixels of the portable
// form, on random premultiplied pictures, positions in and out of the picture, any length
// of row, opacities, tints and colours.
#include "platform/sdl/pixel_kernels.hpp"

#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <vector>

namespace fg {
namespace {

std::vector<Uint32> random_premultiplied(std::mt19937& random, std::size_t count)
{
    std::vector<Uint32> straight(count), out(count);
    for (Uint32& p : straight) {
        const Uint32 a = random() % 3 == 0 ? 255 : random() % 256;
        p = (a << 24) | (random() & 0xFFFFFF);
    }
    premultiply(straight.data(), out.data(), count);
    return out;
}

TEST(PixelKernels, EveryFormDrawsAsThePortableOne)
{
    std::mt19937 random(7);
    const int w = 37, h = 23;
    const auto picture = random_premultiplied(random, std::size_t(w * h));
    // A cell inside the picture, the whole picture, and cells of two pixels and of one, where
    // samples at the edges read neighbours outside.
    const SDL_Rect rects[] = {{2, 1, w - 5, h - 3}, {0, 0, w, h}, {30, 20, 2, 2}, {5, 3, 1, 9}, {7, 4, 12, 1}};
    const PixelKernels& portable = pixel_kernel(0);
    ASSERT_GE(pixel_kernel_count(), 1);
    for (int k = 1; k < pixel_kernel_count(); ++k) {
        const PixelKernels& form = pixel_kernel(k);
        for (int trial = 0; trial < 1500; ++trial) {
            const SampleSource source{picture.data(), w, rects[trial % std::size(rects)]};
            const int n = int(random() % 40);
            const std::int64_t u = std::int64_t(random() % (50 << 16)) - (6 << 16),
                               v = std::int64_t(random() % (32 << 16)) - (5 << 16);
            const std::int64_t du = std::int64_t(random() % (3 << 16)) - (3 << 15),
                               dv = std::int64_t(random() % (2 << 16)) - (1 << 16);
            std::vector<Uint32> expected(std::size_t(n) + 1, 0xDEADBEEF), got(std::size_t(n) + 1, 0xDEADBEEF);
            portable.sample_row(source, u, v, du, dv, n, expected.data());
            form.sample_row(source, u, v, du, dv, n, got.data());
            ASSERT_EQ(got, expected) << form.name << " sampling, trial " << trial;

            auto src = random_premultiplied(random, std::size_t(n));
            // Runs of transparent and of opaque pixels, drawn plainly or tinted.
            for (std::size_t i = 0; i < src.size(); ++i)
                if (trial % 3 == 0 && i < 16)
                    src[i] = 0;
                else if (trial % 3 == 1)
                    src[i] |= 0xFF000000u;
            const bool plain = trial % 2 == 0;
            auto blended = random_premultiplied(random, std::size_t(n));
            auto reference = blended;
            const Uint32 opacity = plain || random() % 4 == 0 ? 255 : random() % 256;
            const Uint32 r = plain ? 255 : random() % 256, g = plain || random() % 2 ? 255 : random() % 256,
                         b = plain ? 255 : random() % 256;
            portable.blend_row(src.data(), reference.data(), n, opacity, r, g, b);
            form.blend_row(src.data(), blended.data(), n, opacity, r, g, b);
            ASSERT_EQ(blended, reference) << form.name << " blending, trial " << trial;

            // A colour of any alpha, the opaque and the clear ones among them.
            const Uint32 alpha = trial % 5 == 0 ? 255 : trial % 5 == 1 ? 0 : random() % 256;
            const Uint32 colour = (alpha << 24) | (random() & 0xFFFFFF);
            auto filled = random_premultiplied(random, std::size_t(n));
            auto filled_reference = filled;
            portable.fill_row(filled_reference.data(), n, colour);
            form.fill_row(filled.data(), n, colour);
            ASSERT_EQ(filled, filled_reference) << form.name << " filling, trial " << trial;
        }
    }
}

TEST(PixelKernels, SamplingAPictureOnItsPixelsGivesItBack)
{
    std::mt19937 random(11);
    const int w = 16, h = 4;
    const auto picture = random_premultiplied(random, std::size_t(w * h));
    const SampleSource source{picture.data(), w, SDL_Rect{0, 0, w, h}};
    std::vector<Uint32> row(static_cast<std::size_t>(w));
    pixel_kernels().sample_row(source, 0, 2 << 16, 1 << 16, 0, w, row.data());
    EXPECT_EQ(row, std::vector<Uint32>(picture.begin() + 2 * w, picture.begin() + 3 * w));
    // An opaque source blended at full opacity replaces what was there.
    std::vector<Uint32> target(std::size_t(w), 0xFF102030u), opaque(std::size_t(w), 0xFF80C0E0u);
    pixel_kernels().blend_row(opaque.data(), target.data(), w, 255, 255, 255, 255);
    EXPECT_EQ(target, opaque);
}

#ifdef __EMSCRIPTEN__
TEST(PixelKernels, TheBrowserBuildDrawsWithSimd)
{
    EXPECT_STREQ(pixel_kernels().name, "simd128");
}
#endif

} // namespace
} // namespace fg
