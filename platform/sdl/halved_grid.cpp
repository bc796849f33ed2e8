/*
 * Decides whether a picture can be drawn with the coarser `halved` sampling grid. The cheap tests
 * of size and magnification come first; only then is the picture's own measured change compared
 * with the limits. That change comes from resampling the picture at its own size and comparing the
 * result with its pixels.
 */
#include "platform/sdl/halved_grid.hpp"

#include "platform/sdl/paint_op.hpp"
#include "platform/sdl/picture.hpp"
#include "platform/sdl/pixel_ops.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace fg {

namespace {
constexpr int measured_rows_every = 8;
// Soft enough: the most the halved grid may change a picture at its own size.
constexpr double softest_mean_change = 3.0;
constexpr int softest_worst_change = 64;
// Large enough: the share of the frame's pixels a picture must cover.
constexpr double least_frame_share = 0.25;

const Uint32* row(const SDL_Surface& s, int y)
{
    return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s.pixels) + std::ptrdiff_t(y) * s.pitch);
}

// Target pixels a picture pixel spans along one of the box's axes.
double magnification(double pixels_per_unit_x, double pixels_per_unit_y, double units, int picture_pixels)
{
    // A box 200 units wide, at 1.5 target pixels a unit, over 100 picture pixels gives 3. Using
    // the length of the axis makes this hold under rotation too.
    return std::hypot(pixels_per_unit_x, pixels_per_unit_y) * units / picture_pixels;
}
} // namespace

HalvedGridChange halved_grid_change(const SDL_Surface& pixels)
{
    const SDL_Rect whole{0, 0, pixels.w, pixels.h};
    const Affine same_size{1, 0, 0, 1, 0, 0};
    std::vector<Uint32> halved(std::size_t(std::max(0, pixels.w)));
    HalvedGridChange change;
    long long sum = 0, counted = 0;
    for (int y = 0; y < pixels.h; y += measured_rows_every) {
        resample_row(pixels, whole, pixels.w, pixels.h, same_size, y, 0, pixels.w, halved.data(), SampleGrid::halved);
        const Uint32* exact = row(pixels, y);
        for (int x = 0; x < pixels.w; ++x) {
            // Pixels empty in both are left out, or wide transparent margins would pull the mean
            // down and hide a visible change.
            if (exact[x] == 0 && halved[x] == 0)
                continue;
            for (int shift = 0; shift < 32; shift += 8) {
                const int d = std::abs(int((exact[x] >> shift) & 0xFF) - int((halved[x] >> shift) & 0xFF));
                sum += d;
                change.worst = std::max(change.worst, d);
            }
            // The mean is over channels, not pixels: a pixel that differs by 8 in one channel adds
            // 8 to the sum and 4 to the count.
            counted += 4;
        }
    }
    change.mean = counted ? double(sum) / double(counted) : 0;
    return change;
}

bool halved_grid_suits(const Picture& picture, const SDL_Rect& source, double width, double height, const Affine& m,
                       long long frame_pixels)
{
    // An empty source would also make `magnification` divide by zero.
    if (source.w <= 0 || source.h <= 0)
        return false;
    const SDL_Rect reach = covered_pixels(width, height, m);
    // For a frame of 1920 × 1080 the reach must be at least 518400 pixels.
    if (double(reach.w) * reach.h < least_frame_share * double(frame_pixels))
        return false;
    // A picture shrunk along either axis is refused, even if the other axis is enlarged.
    if (magnification(m.a, m.b, width, source.w) < 1 || magnification(m.c, m.d, height, source.h) < 1)
        return false;
    const HalvedGridChange change = picture.halved_grid_change();
    return change.mean <= softest_mean_change && change.worst <= softest_worst_change;
}

} // namespace fg
