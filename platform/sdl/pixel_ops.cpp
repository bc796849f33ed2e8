#include "platform/sdl/pixel_ops.hpp"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/sdl/paint_op.hpp"
#include "platform/sdl/spread_kernels.hpp"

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

// Rounds down, below 0 too.
int half_of(int v) { return v >= 0 ? v / 2 : -((1 - v) / 2); }

Affine halved(const Affine& m) { return {m.a / 2, m.b / 2, m.c / 2, m.d / 2, m.tx / 2, m.ty / 2}; }

// Samples a picture as RowSampler does, but on a grid twice as coarse each way, spread to
// the pixels by fixed bilinear weights: a quarter of the samples. Coarse sample (k, l)
// stands at the corner between pixels (2k, 2l) and (2k + 1, 2l + 1) of the transform's
// grid, whatever part of the picture is asked for, so a row in pieces is the row whole. It
// draws no pixel the exact sampler leaves alone. Rows asked for in order reuse the coarse
// rows they share.
class CoarseSampler {
public:
    CoarseSampler(const SDL_Surface& picture, const SDL_Rect& source, double width, double height, const Affine& m,
                  const ClearTiles* clear = nullptr)
        : m_exact(picture, source, width, height, m), m_coarse(picture, source, width, height, halved(m), clear)
    {
    }
    bool valid() const { return m_exact.valid(); }
    const SDL_Rect& box() const { return m_exact.box(); }

    // Columns [from, to) of row y into `out`, transparent outside the box.
    void row(int y, int from, int to, Uint32* out)
    {
        const SDL_Rect& b = box();
        const int lo = std::max(from, b.x), hi = std::min(to, b.x + b.w);
        if (y < b.y || y >= b.y + b.h || lo >= hi) {
            std::fill(out, out + (to - from), 0u);
            return;
        }
        std::fill(out, out + (lo - from), 0u);
        std::fill(out + (hi - from), out + (to - from), 0u);
        const int l = half_of(y), beyond = y - 2 * l == 0 ? l - 1 : l + 1;
        const int first = half_of(lo), pairs = half_of(hi - 1) - first + 1;
        const Uint32* near = coarse_row(l, first - 1, pairs + 2);
        const Uint32* far = coarse_row(beyond, first - 1, pairs + 2);
        // Pairs of pixels straight into `out`; a pair cut by either end through two spare pixels.
        const auto spread = [&](int x, int count, Uint32* into) {
            spread_kernel().spread_row(near + (half_of(x) - first), far + (half_of(x) - first), count, into);
        };
        Uint32* to_pixel = out + (lo - from);
        int x = lo;
        Uint32 two[2];
        if (x - 2 * half_of(x) == 1) {
            spread(x, 1, two);
            *to_pixel++ = two[1];
            ++x;
        }
        const int whole_pairs = (hi - x) / 2;
        spread(x, whole_pairs, to_pixel);
        x += 2 * whole_pairs;
        if (x < hi) {
            spread(x, 1, two);
            to_pixel[2 * whole_pairs] = two[0];
        }
    }

private:
    struct CoarseRow {
        int y = 0, from = 0, count = -1;
        unsigned used = 0;
        std::vector<Uint32> samples;
    };
    RowSampler m_exact, m_coarse;
    CoarseRow m_rows[3];
    unsigned m_uses = 0;

    const Uint32* coarse_row(int y, int from, int count)
    {
        CoarseRow* oldest = &m_rows[0];
        for (CoarseRow& r : m_rows) {
            if (r.y == y && r.from == from && r.count == count) {
                r.used = ++m_uses;
                return r.samples.data();
            }
            if (r.used < oldest->used)
                oldest = &r;
        }
        *oldest = {y, from, count, ++m_uses, std::move(oldest->samples)};
        oldest->samples.resize(std::size_t(count));
        m_coarse.row(y, from, from + count, oldest->samples.data());
        return oldest->samples.data();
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

namespace {

// Calls `use` with the sampler of `grid` for the picture drawn so.
template <class Use>
void with_sampler(SampleGrid grid, const SDL_Surface& picture, const SDL_Rect& source, double width, double height,
                  const Affine& fraction, const ClearTiles* clear, Use use)
{
    if (grid == SampleGrid::halved)
        use(CoarseSampler(picture, source, width, height, fraction, clear));
    else
        use(RowSampler(picture, source, width, height, fraction, clear));
}

template <class Sampler>
void resample_rows_with(Sampler sampler, Resampled& into, int from, int to)
{
    const SDL_Rect& box = sampler.box();
    for (int j = std::max(0, from); j < std::min(to, box.h); ++j)
        sampler.row(box.y + j, box.x, box.x + box.w, row(*into.surface, j));
}

template <class Sampler>
void draw_transformed_with(Sampler sampler, const SplitTransform& parts, SDL_Surface& target, const SDL_Rect& clip,
                           Modulate mod)
{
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

} // namespace

void resample_rows(const SDL_Surface& picture, const SDL_Rect& source, double width, double height, const Affine& m,
                   Resampled& into, int from, int to, const ClearTiles* clear, SampleGrid grid)
{
    if (!into.surface)
        return;
    with_sampler(grid, picture, source, width, height, split(m).fraction, clear,
                 [&](auto sampler) { resample_rows_with(std::move(sampler), into, from, to); });
}

void resample_row(const SDL_Surface& picture, const SDL_Rect& source, double width, double height, const Affine& m,
                  int y, int from, int to, Uint32* out, SampleGrid grid)
{
    with_sampler(grid, picture, source, width, height, split(m).fraction, nullptr,
                 [&](auto sampler) { sampler.row(y, from, to, out); });
}

Resampled resample(const SDL_Surface& picture, const SDL_Rect& source, double width, double height, const Affine& m,
                   const ClearTiles* clear, SampleGrid grid)
{
    Resampled out = resample_unfilled(picture, source, width, height, m);
    if (out.surface)
        resample_rows(picture, source, width, height, m, out, 0, out.surface->h, clear, grid);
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
                      const Affine& m, SDL_Surface& target, const SDL_Rect& clip, Modulate mod, const ClearTiles* clear,
                      SampleGrid grid)
{
    if (mod.a == 0)
        return;
    const SplitTransform parts = split(m);
    with_sampler(grid, picture, source, width, height, parts.fraction, clear,
                 [&](auto sampler) { draw_transformed_with(std::move(sampler), parts, target, clip, mod); });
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
