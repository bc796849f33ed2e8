#include "platform/sdl/pixel_ops.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/sdl/paint_op.hpp"

namespace fg {

namespace {

inline Uint32 div255(Uint32 x) { return (x + 1 + (x >> 8)) >> 8; }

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

// One row, written without branches so that the compiler can vectorise it; the AVX2 clone
// is taken where the processor has it.
__attribute__((target_clones("avx2", "default"))) void blend_row(const Uint32* __restrict src, Uint32* __restrict dst, int n, Uint32 ma, Uint32 mr, Uint32 mg, Uint32 mb)
{
    for (int i = 0; i < n; ++i) {
        const Uint32 s = src[i], d = dst[i];
        const Uint32 sa = div255((s >> 24) * ma), inv = 255 - sa;
        const Uint32 sr = div255(((s >> 16) & 0xFF) * mr), sg = div255(((s >> 8) & 0xFF) * mg), sb = div255((s & 0xFF) * mb);
        const Uint32 r = div255(sr * sa + ((d >> 16) & 0xFF) * inv);
        const Uint32 g = div255(sg * sa + ((d >> 8) & 0xFF) * inv);
        const Uint32 b = div255(sb * sa + (d & 0xFF) * inv);
        const Uint32 a = sa + div255((d >> 24) * inv);
        dst[i] = (a << 24) | (r << 16) | (g << 8) | b;
    }
}

void blend(const SDL_Surface& source, SDL_Surface& target, int x, int y, const SDL_Rect& clip, Modulate mod)
{
    SDL_Rect area;
    if (!intersect({x, y, source.w, source.h}, clip, target, area) || mod.a == 0)
        return;
    for (int j = area.y; j < area.y + area.h; ++j)
        blend_row(row(source, j - y) + (area.x - x), row(target, j) + area.x, area.w, mod.a, mod.r, mod.g, mod.b);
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

inline Uint32 fetch(const SDL_Surface& s, const SDL_Rect& src, int x, int y)
{
    if (x < src.x || y < src.y || x >= src.x + src.w || y >= src.y + src.h)
        return 0;
    return row(s, y)[x];
}

// Bilinear sampling in fixed point: (fx, fy) are source coordinates minus half a pixel, in
// 1/256 pixel. Premultiplied while mixing, so transparent neighbours leave no dark fringe.
inline Uint32 bilinear_fixed(const SDL_Surface& s, const SDL_Rect& src, int fx, int fy)
{
    const int x0 = fx >> 8, y0 = fy >> 8;
    const Uint32 tx = Uint32(fx & 0xFF), ty = Uint32(fy & 0xFF);
    Uint32 p[4];
    if (x0 >= src.x && y0 >= src.y && x0 + 1 < src.x + src.w && y0 + 1 < src.y + src.h) {
        const Uint32* top = row(s, y0) + x0;
        const Uint32* bottom = row(s, y0 + 1) + x0;
        p[0] = top[0];
        p[1] = top[1];
        p[2] = bottom[0];
        p[3] = bottom[1];
    } else {
        p[0] = fetch(s, src, x0, y0);
        p[1] = fetch(s, src, x0 + 1, y0);
        p[2] = fetch(s, src, x0, y0 + 1);
        p[3] = fetch(s, src, x0 + 1, y0 + 1);
    }
    const Uint32 w00 = (256 - tx) * (256 - ty), w10 = tx * (256 - ty), w01 = (256 - tx) * ty, w11 = tx * ty;
    if ((p[0] & p[1] & p[2] & p[3]) >> 24 == 0xFF) {
        // All four opaque, as inside most pictures: a plain weighted mean.
        auto mix = [&](int shift) {
            return (((p[0] >> shift) & 0xFF) * w00 + ((p[1] >> shift) & 0xFF) * w10 + ((p[2] >> shift) & 0xFF) * w01 +
                    ((p[3] >> shift) & 0xFF) * w11) >> 16;
        };
        return 0xFF000000u | (mix(16) << 16) | (mix(8) << 8) | mix(0);
    }
    if ((p[0] | p[1] | p[2] | p[3]) >> 24 == 0)
        return 0;
    const std::uint64_t w[4] = {w00, w10, w01, w11};
    std::uint64_t a = 0, r = 0, g = 0, b = 0;
    for (int k = 0; k < 4; ++k) {
        const std::uint64_t pa = p[k] >> 24, weight = w[k] * pa;
        a += weight;
        r += weight * ((p[k] >> 16) & 0xFF);
        g += weight * ((p[k] >> 8) & 0xFF);
        b += weight * (p[k] & 0xFF);
    }
    if (a < 256)
        return 0;
    const Uint32 alpha = Uint32(a >> 16);
    return (alpha << 24) | (Uint32(r / a) << 16) | (Uint32(g / a) << 8) | Uint32(b / a);
}

// Samples a picture under a transform whose translation is less than a pixel, one row of
// pixels at a time. Every position is stepped from the box's left edge, whatever part of a
// row is asked for, so a row sampled in pieces is the row sampled whole.
class RowSampler {
public:
    RowSampler(const SDL_Surface& picture, const SDL_Rect& source, double width, double height, const Affine& m)
        : m_picture(picture), m_source(source), m_width(width), m_height(height)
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
        m_valid = true;
    }
    bool valid() const { return m_valid; }
    const SDL_Rect& box() const { return m_box; }

    // Columns [from, to) of row y into `out` (out[0] is column `from`); transparent outside.
    void row(int y, int from, int to, Uint32* out) const
    {
        std::fill(out, out + (to - from), 0u);
        const Point start = m_inverse.apply({m_box.x + 0.5, y + 0.5});
        double lo = 0, hi = m_box.w;
        clip_span(start.x, m_inverse.a, m_width, lo, hi);
        clip_span(start.y, m_inverse.b, m_height, lo, hi);
        const int i0 = std::max({0, int(std::ceil(lo - 1e-9)), from - m_box.x});
        const int i1 = std::min({m_box.w, int(std::floor(hi + 1e-9)) + 1, to - m_box.x});
        if (i0 >= i1)
            return;
        const std::int64_t u0 = std::llround((m_source.x + start.x * m_su - 0.5) * scale);
        const std::int64_t v0 = std::llround((m_source.y + start.y * m_sv - 0.5) * scale);
        std::int64_t u = u0 + m_du * i0, v = v0 + m_dv * i0;
        Uint32* dst = out + (m_box.x + i0 - from);
        for (int i = i0; i < i1; ++i, u += m_du, v += m_dv)
            *dst++ = bilinear_fixed(m_picture, m_source, int(u >> 8), int(v >> 8));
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
    bool m_valid = false;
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

Resampled resample(const SDL_Surface& picture, const SDL_Rect& source, double width, double height, const Affine& m)
{
    const SplitTransform parts = split(m);
    const RowSampler sampler(picture, source, width, height, parts.fraction);
    Resampled out;
    if (!sampler.valid())
        return out;
    const SDL_Rect& box = sampler.box();
    out.offset_x = box.x;
    out.offset_y = box.y;
    out.surface = make_surface(box.w, box.h);
    if (!out.surface)
        return out;
    for (int j = 0; j < box.h; ++j)
        sampler.row(box.y + j, box.x, box.x + box.w, row(*out.surface, j));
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
                      const Affine& m, SDL_Surface& target, const SDL_Rect& clip, Modulate mod)
{
    if (mod.a == 0)
        return;
    const SplitTransform parts = split(m);
    const RowSampler sampler(picture, source, width, height, parts.fraction);
    if (!sampler.valid())
        return;
    const SDL_Rect box = sampler.box();
    SDL_Rect area;
    if (!intersect({box.x + parts.x, box.y + parts.y, box.w, box.h}, clip, target, area))
        return;
    std::vector<Uint32> samples(std::size_t(area.w));
    for (int j = area.y; j < area.y + area.h; ++j) {
        sampler.row(j - parts.y, area.x - parts.x, area.x + area.w - parts.x, samples.data());
        blend_row(samples.data(), row(target, j) + area.x, area.w, mod.a, mod.r, mod.g, mod.b);
    }
}

void blend_fill(SDL_Surface& target, const SDL_Rect& box, const SDL_Rect& clip, Uint32 argb)
{
    SDL_Rect area;
    const Uint32 sa = argb >> 24;
    if (!intersect(box, clip, target, area) || sa == 0)
        return;
    const Uint32 sr = (argb >> 16) & 0xFF, sg = (argb >> 8) & 0xFF, sb = argb & 0xFF, inv = 255 - sa;
    for (int j = area.y; j < area.y + area.h; ++j) {
        Uint32* dst = row(target, j) + area.x;
        for (int i = 0; i < area.w; ++i) {
            const Uint32 d = dst[i];
            dst[i] = ((sa + div255((d >> 24) * inv)) << 24) | (div255(sr * sa + ((d >> 16) & 0xFF) * inv) << 16) |
                     (div255(sg * sa + ((d >> 8) & 0xFF) * inv) << 8) | div255(sb * sa + (d & 0xFF) * inv);
        }
    }
}

} // namespace fg
