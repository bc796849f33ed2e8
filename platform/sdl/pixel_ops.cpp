#include "platform/sdl/pixel_ops.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/sdl/paint_op.hpp"

namespace fg {

namespace {

inline const Uint32* row(const SDL_Surface& s, int y)
{
    return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s.pixels) + std::ptrdiff_t(y) * s.pitch);
}
inline Uint32* row(SDL_Surface& s, int y)
{
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s.pixels) + std::ptrdiff_t(y) * s.pitch);
}

bool intersect(SDL_Rect box, const SDL_Rect& clip, const SDL_Surface& target, SDL_Rect& out)
{
    const SDL_Rect whole{0, 0, target.w, target.h};
    SDL_Rect inside;
    return SDL_IntersectRect(&box, &clip, &inside) && SDL_IntersectRect(&inside, &whole, &out);
}

} // namespace

void blend(const SDL_Surface& source, SDL_Surface& target, int x, int y, const SDL_Rect& clip, Modulate mod)
{
    SDL_Rect area;
    if (!intersect({x, y, source.w, source.h}, clip, target, area) || mod.a == 0)
        return;
    for (int j = area.y; j < area.y + area.h; ++j)
        pixel_kernels().blend_row(row(source, j - y) + (area.x - x), row(target, j) + area.x, area.w, mod.a, mod.r,
                                  mod.g, mod.b);
}

namespace {

// The columns [from, to) of a row where the local point p0 + t (dx) lies inside 0..limit.
void clip_span(double p0, double d, double limit, double& from, double& to)
{
    if (std::abs(d) < 1e-12) {
        if (p0 < 0 || p0 > limit)
            to = from; // empty
        return;
    }
    double t0 = (0 - p0) / d, t1 = (limit - p0) / d;
    if (t0 > t1)
        std::swap(t0, t1);
    from = std::max(from, t0);
    to = std::min(to, t1);
}

// Samples a picture under a transform whose translation is less than a pixel, one row of
// pixels at a time. Every position is stepped from the box's left edge, whatever part of a
// row is asked for, so a row sampled in pieces is the row sampled whole.
class RowSampler {
public:
    RowSampler(const SDL_Surface& picture, const SDL_Rect& source, double width, double height, const Affine& m,
               const ClearTiles* clear = nullptr)
        : m_picture(picture), m_source(source), m_width(width), m_height(height), m_clear(clear)
    {
        const auto inverse = m.inverse();
        m_box = covered_pixels(width, height, m);
        m_box = {m_box.x + 1, m_box.y + 1, m_box.w - 2, m_box.h - 2}; // no smoothing margin: pixel centres only
        if (!inverse || width <= 0 || height <= 0 || m_box.w <= 0 || m_box.h <= 0)
            return;
        m_inverse = *inverse;
        m_su = source.w / width;
        m_sv = source.h / height;
        m_du = std::llround(m_inverse.a * m_su * scale);
        m_dv = std::llround(m_inverse.b * m_sv * scale);
        // Samples that stay within a tile's width of the first one's pixel (and the pixel
        // after it, which smoothing reads) all lie in that tile or the eight around it.
        const double stride = std::max(std::abs(double(m_du)), std::abs(double(m_dv))) / scale;
        m_run = stride > 0 ? std::clamp(int((ClearTiles::size - 1) / stride) + 1, 1, 64) : 64;
        m_valid = true;
    }
    bool valid() const { return m_valid; }
    const SDL_Rect& box() const { return m_box; }

    // Columns [from, to) of row y into `out` (out[0] is column `from`); transparent outside.
    void row(int y, int from, int to, Uint32* out) const
    {
        const Point start = m_inverse.apply({m_box.x + 0.5, y + 0.5});
        double lo = 0, hi = m_box.w;
        clip_span(start.x, m_inverse.a, m_width, lo, hi);
        clip_span(start.y, m_inverse.b, m_height, lo, hi);
        const int i0 = std::max({0, int(std::ceil(lo - 1e-9)), from - m_box.x});
        const int i1 = std::min({m_box.w, int(std::floor(hi + 1e-9)) + 1, to - m_box.x});
        if (i0 >= i1) {
            std::fill(out, out + (to - from), 0u);
            return;
        }
        // Only what the kernel does not write is cleared.
        Uint32* first = out + (m_box.x + i0 - from);
        std::fill(out, first, 0u);
        std::fill(first + (i1 - i0), out + (to - from), 0u);
        const std::int64_t u0 = std::llround((m_source.x + start.x * m_su - 0.5) * scale);
        const std::int64_t v0 = std::llround((m_source.y + start.y * m_sv - 0.5) * scale);
        const SampleSource source{static_cast<const Uint32*>(m_picture.pixels), m_picture.pitch / 4, m_source};
        if (!m_clear) {
            pixel_kernels().sample_row(source, u0 + m_du * i0, v0 + m_dv * i0, m_du, m_dv, i1 - i0, first);
            return;
        }
        // Runs of samples, each sampled unless it starts in a clear neighbourhood; neighbouring
        // runs that are sampled go to the kernel as one.
        int pending = i0;
        for (int i = i0; i < i1; i += m_run) {
            if (!clear_from(u0 + m_du * i, v0 + m_dv * i))
                continue;
            if (pending < i)
                pixel_kernels().sample_row(source, u0 + m_du * pending, v0 + m_dv * pending, m_du, m_dv, i - pending,
                                           first + (pending - i0));
            pending = std::min(i1, i + m_run);
            std::fill(first + (i - i0), first + (pending - i0), 0u);
        }
        if (pending < i1)
            pixel_kernels().sample_row(source, u0 + m_du * pending, v0 + m_dv * pending, m_du, m_dv, i1 - pending,
                                       first + (pending - i0));
    }

private:
    static constexpr double scale = 65536.0; // positions in 1/65536 pixel
    const SDL_Surface& m_picture;
    SDL_Rect m_source;
    double m_width, m_height;
    SDL_Rect m_box{};
    Affine m_inverse;
    double m_su = 0, m_sv = 0;
    std::int64_t m_du = 0, m_dv = 0;
    const ClearTiles* m_clear;
    int m_run = 64; // samples a clear neighbourhood covers
    bool m_valid = false;

    // True when the run of samples from (u, v) reads only transparent pixels.
    bool clear_from(std::int64_t u, std::int64_t v) const
    {
        const auto tile = [](std::int64_t position) {
            const std::int64_t pixel = position >> 16; // rounds down, below 0 too
            const std::int64_t tile = pixel >= 0 ? pixel / ClearTiles::size : (pixel + 1) / ClearTiles::size - 1;
            return int(std::clamp<std::int64_t>(tile, -(1 << 20), 1 << 20));
        };
        return m_clear->clear_around(tile(u), tile(v));
    }
};

// A transform split into whole pixels and the part of a pixel left, on a grid of 1/64 pixel.
struct SplitTransform {
    Affine fraction;
    int x = 0, y = 0;
};

SplitTransform split(const Affine& m)
{
    auto snap = [](double v) { return std::round(v * 64) / 64; };
    const double tx = snap(m.tx), ty = snap(m.ty);
    SplitTransform out;
    out.x = int(std::floor(tx));
    out.y = int(std::floor(ty));
    out.fraction = {m.a, m.b, m.c, m.d, tx - out.x, ty - out.y};
    return out;
}

} // namespace

Affine pixel_fraction(const Affine& m) { return split(m).fraction; }

Resampled resample_unfilled(const SDL_Surface& picture, const SDL_Rect& source, double width, double height,
                            const Affine& m)
{
    const RowSampler sampler(picture, source, width, height, split(m).fraction);
    Resampled out;
    if (!sampler.valid())
        return out;
    const SDL_Rect& box = sampler.box();
    out.offset_x = box.x;
    out.offset_y = box.y;
    out.surface = make_unfilled_surface(box.w, box.h); // resample_rows writes every pixel
    return out;
}

void resample_rows(const SDL_Surface& picture, const SDL_Rect& source, double width, double height, const Affine& m,
                   Resampled& into, int from, int to, const ClearTiles* clear)
{
    if (!into.surface)
        return;
    const RowSampler sampler(picture, source, width, height, split(m).fraction, clear);
    const SDL_Rect& box = sampler.box();
    for (int j = std::max(0, from); j < std::min(to, box.h); ++j)
        sampler.row(box.y + j, box.x, box.x + box.w, row(*into.surface, j));
}

Resampled resample(const SDL_Surface& picture, const SDL_Rect& source, double width, double height, const Affine& m,
                   const ClearTiles* clear)
{
    Resampled out = resample_unfilled(picture, source, width, height, m);
    if (out.surface)
        resample_rows(picture, source, width, height, m, out, 0, out.surface->h, clear);
    return out;
}

void blend_resampled(const Resampled& resampled, const Affine& m, SDL_Surface& target, const SDL_Rect& clip,
                     Modulate modulate)
{
    if (!resampled.surface)
        return;
    const SplitTransform parts = split(m);
    blend(*resampled.surface, target, parts.x + resampled.offset_x, parts.y + resampled.offset_y, clip, modulate);
}

void draw_transformed(const SDL_Surface& picture, const SDL_Rect& source, double width, double height,
                      const Affine& m, SDL_Surface& target, const SDL_Rect& clip, Modulate mod, const ClearTiles* clear)
{
    if (mod.a == 0)
        return;
    const SplitTransform parts = split(m);
    const RowSampler sampler(picture, source, width, height, parts.fraction, clear);
    if (!sampler.valid())
        return;
    const SDL_Rect box = sampler.box();
    SDL_Rect area;
    if (!intersect({box.x + parts.x, box.y + parts.y, box.w, box.h}, clip, target, area))
        return;
    // Drawn once for each band a picture reaches: the row of samples is kept for the next time.
    thread_local std::vector<Uint32> samples;
    samples.resize(std::max(samples.size(), std::size_t(area.w)));
    for (int j = area.y; j < area.y + area.h; ++j) {
        sampler.row(j - parts.y, area.x - parts.x, area.x + area.w - parts.x, samples.data());
        pixel_kernels().blend_row(samples.data(), row(target, j) + area.x, area.w, mod.a, mod.r, mod.g, mod.b);
    }
}

void blend_fill(SDL_Surface& target, const SDL_Rect& box, const SDL_Rect& clip, Uint32 argb)
{
    SDL_Rect area;
    const Uint32 sa = argb >> 24;
    if (!intersect(box, clip, target, area) || sa == 0)
        return;
    for (int j = area.y; j < area.y + area.h; ++j)
        pixel_kernels().fill_row(row(target, j) + area.x, area.w, argb);
}

} // namespace fg
