// The halved sampling grid: its spreading kernel in every form gives the portable form's
// pixels; it draws the same in one piece, in bands and through a kept resampling; a smooth
// picture comes out as the exact grid draws it within a level or two; the rule picks the
// celebration's soft sunburst and leaves the wheels' sharp segments, small pictures and
// shrunk ones to the exact grid; and the sunburst, turning, stays within its stated
// difference from the exact grid.
#include "platform/sdl/halved_grid.hpp"
#include "platform/sdl/picture.hpp"
#include "platform/sdl/pixel_ops.hpp"
#include "platform/sdl/png_file.hpp"
#include "platform/sdl/spread_kernels.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <vector>

namespace fg {
namespace {

namespace fs = std::filesystem;

Uint32* row(SDL_Surface& s, int y) { return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s.pixels) + y * s.pitch); }

struct Difference {
    double mean = 0;
    int worst = 0;
};

Difference difference(SDL_Surface& a, SDL_Surface& b)
{
    long long sum = 0;
    Difference d;
    for (int y = 0; y < a.h; ++y)
        for (int x = 0; x < a.w; ++x)
            for (int shift = 0; shift < 32; shift += 8) {
                const int c = std::abs(int((row(a, y)[x] >> shift) & 0xFF) - int((row(b, y)[x] >> shift) & 0xFF));
                sum += c;
                d.worst = std::max(d.worst, c);
            }
    d.mean = double(sum) / (4.0 * a.w * a.h);
    return d;
}

bool same_pixels(SDL_Surface& a, SDL_Surface& b) { return difference(a, b).worst == 0; }

SurfacePtr filled(int w, int h, Uint32 argb)
{
    SurfacePtr s = make_surface(w, h);
    SDL_FillRect(s.get(), nullptr, argb);
    return s;
}

// A picture of w × h turned about its centre by `degrees` and scaled, its centre at (x, y).
Affine turned(double w, double h, double x, double y, double degrees, double scale)
{
    return Affine::of(x, y, degrees, scale, scale) * Affine{1, 0, 0, 1, -w / 2, -h / 2};
}

TEST(SpreadKernels, EveryFormSpreadsAsThePortableOne)
{
    std::mt19937 random(11);
    const SpreadKernel& portable = spread_kernel(0);
    for (int k = 1; k < spread_kernel_count(); ++k)
        for (int trial = 0; trial < 500; ++trial) {
            const int n = int(random() % 41);
            std::vector<Uint32> near(std::size_t(n) + 2), far(std::size_t(n) + 2);
            for (std::size_t i = 0; i < near.size(); ++i) {
                near[i] = trial % 4 == 0 ? 0xFFFFFFFFu : Uint32(random());
                far[i] = trial % 4 == 1 ? 0 : Uint32(random());
            }
            std::vector<Uint32> expected(std::size_t(2 * n) + 1, 0xDEADBEEF), got = expected;
            portable.spread_row(near.data(), far.data(), n, expected.data());
            spread_kernel(k).spread_row(near.data(), far.data(), n, got.data());
            ASSERT_EQ(got, expected) << spread_kernel(k).name << ", trial " << trial << ", n " << n;
        }
}

// A soft premultiplied glow: colours and alpha changing slowly across the picture.
SurfacePtr soft_glow(int w, int h)
{
    SurfacePtr s = make_surface(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double dx = (x - w / 2.0) / w, dy = (y - h / 2.0) / h, r = std::sqrt(dx * dx + dy * dy);
            const Uint32 a = Uint32(std::lround(255 * std::max(0.0, 1 - 2.2 * r)));
            const Uint32 red = a * 250 / 255, green = a * Uint32(120 + 100 * x / w) / 255, blue = a * Uint32(60 * y / h) / 255;
            row(*s, y)[x] = (a << 24) | (red << 16) | (green << 8) | blue;
        }
    return s;
}

TEST(HalvedGrid, DrawsAlikeInOnePieceInBandsAndKeptAndCloseToTheExactGrid)
{
    const SurfacePtr glow = soft_glow(180, 110);
    const SDL_Rect whole{0, 0, glow->w, glow->h};
    const Modulate plain{};
    for (const double degrees : {0.0, 17.0, 133.0})
        for (const double scale : {1.0, 1.37, 2.5}) {
            const Affine m = turned(glow->w, glow->h, 150.3, 140.7, degrees, scale);
            const SDL_Rect all{0, 0, 300, 280};
            SurfacePtr exact = filled(300, 280, 0xFF203040), whole_piece = filled(300, 280, 0xFF203040);
            SurfacePtr bands = filled(300, 280, 0xFF203040), kept = filled(300, 280, 0xFF203040);
            draw_transformed(*glow, whole, glow->w, glow->h, m, *exact, all, plain);
            draw_transformed(*glow, whole, glow->w, glow->h, m, *whole_piece, all, plain, nullptr, SampleGrid::halved);
            for (int y = 0; y < all.h; y += 7)
                for (int x = 0; x < all.w; x += 101)
                    draw_transformed(*glow, whole, glow->w, glow->h, m, *bands, {x, y, 101, 7}, plain, nullptr,
                                     SampleGrid::halved);
            const Resampled made = resample(*glow, whole, glow->w, glow->h, m, nullptr, SampleGrid::halved);
            blend_resampled(made, m, *kept, all, plain);
            EXPECT_TRUE(same_pixels(*whole_piece, *bands)) << degrees << "° ×" << scale;
            EXPECT_TRUE(same_pixels(*whole_piece, *kept)) << degrees << "° ×" << scale;
            const Difference d = difference(*exact, *whole_piece);
            EXPECT_LE(d.worst, 3) << degrees << "° ×" << scale;
            EXPECT_LT(d.mean, 0.5) << degrees << "° ×" << scale;
        }
}

Picture picture_of(const char* name)
{
    std::string error;
    SurfacePtr straight = read_png((fs::path(FG_SOURCE_DIR) / "images" / name).string(), error);
    EXPECT_TRUE(straight) << name << ": " << error;
    return Picture(std::move(straight), 2);
}

// The celebration's sunburst and the machine's wheels as the machine draws them at 1136 × 640.
constexpr int frame_w = 1136, frame_h = 640;
const double sun_w = 854.0 / 535 * frame_w, sun_h = 480.0 / 288 * frame_h, wheel_size = 325.0 / 535 * frame_w;

TEST(HalvedGrid, SuitsTheLargeSoftMagnifiedSunburstOnly)
{
    const Picture sun = picture_of("sunburst@2x.png");
    const Picture wheel = picture_of("wheel@2x.png");
    const Picture multiwheel = picture_of("multiwheel@2x.png");
    const SDL_Rect sun_all{0, 0, sun.width(), sun.height()}, wheel_all{0, 0, wheel.width(), wheel.height()};
    const long long frame = (long long)frame_w * frame_h;
    struct Case {
        const char* what;
        const Picture& picture;
        SDL_Rect source;
        double width, height, degrees, scale;
        bool suits;
    };
    const Case cases[] = {
        {"the sunburst turning", sun, sun_all, sun_w, sun_h, 123, 1, true},
        {"the sunburst upright", sun, sun_all, sun_w, sun_h, 0, 1, true},
        {"the sunburst shrunk below its pixels", sun, sun_all, sun_w, sun_h, 40, 0.9, false},
        {"the sunburst small", sun, sun_all, sun_w / 3, sun_h / 3, 40, 1, false},
        {"the wheel, its segments sharp", wheel, wheel_all, wheel_size * 2, wheel_size * 2, 40, 1, false},
        {"the multiplier wheel", multiwheel, wheel_all, wheel_size * 2, wheel_size * 2, 40, 1, false},
    };
    for (const Case& c : cases) {
        const Affine m = turned(c.width, c.height, frame_w / 2.0, frame_h / 2.0, c.degrees, c.scale);
        EXPECT_EQ(halved_grid_suits(c.picture, c.source, c.width, c.height, m, frame), c.suits) << c.what;
    }
}

// Over the turn, against a dark backdrop such as the machine's: a mean difference of about
// half a level, and no pixel more than 40 levels off (along the rays' edges, a little softer).
TEST(HalvedGrid, TheTurningSunburstStaysWithinItsDifferenceFromTheExactGrid)
{
    const Picture sun = picture_of("sunburst@2x.png");
    const SDL_Rect all{0, 0, frame_w, frame_h}, sun_all{0, 0, sun.width(), sun.height()};
    for (const double degrees : {0.0, 7.3, 61.0, 150.5, 299.9}) {
        const Affine m = turned(sun_w, sun_h, frame_w / 2.0, frame_h / 2.0, degrees, 1);
        SurfacePtr exact = filled(frame_w, frame_h, 0xFF3A1050), halved = filled(frame_w, frame_h, 0xFF3A1050);
        draw_transformed(*sun.premultiplied(), sun_all, sun_w, sun_h, m, *exact, all, {}, sun.clear_tiles());
        draw_transformed(*sun.premultiplied(), sun_all, sun_w, sun_h, m, *halved, all, {}, sun.clear_tiles(),
                         SampleGrid::halved);
        const Difference d = difference(*exact, *halved);
        EXPECT_LT(d.mean, 0.75) << degrees << "°";
        EXPECT_LE(d.worst, 40) << degrees << "°";
    }
}

} // namespace
} // namespace fg
