#include "platform/sdl/pixel_ops.hpp"

#include <algorithm>
#include <cmath>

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

// One source pixel as premultiplied floats, transparent outside the source rectangle.
struct Premultiplied {
    float a = 0, r = 0, g = 0, b = 0;
};

inline Premultiplied texel(const SDL_Surface& s, const SDL_Rect& src, int x, int y)
{
    if (x < src.x || y < src.y || x >= src.x + src.w || y >= src.y + src.h)
        return {};
    const Uint32 p = row(s, y)[x];
    const float a = float(p >> 24) / 255.0f;
    return {a, a * float((p >> 16) & 0xFF), a * float((p >> 8) & 0xFF), a * float(p & 0xFF)};
}

Uint32 bilinear(const SDL_Surface& s, const SDL_Rect& src, float u, float v)
{
    const float fx = u - 0.5f, fy = v - 0.5f;
    const int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
    const float tx = fx - float(x0), ty = fy - float(y0);
    const Premultiplied p00 = texel(s, src, x0, y0), p10 = texel(s, src, x0 + 1, y0), p01 = texel(s, src, x0, y0 + 1),
                        p11 = texel(s, src, x0 + 1, y0 + 1);
    const float w00 = (1 - tx) * (1 - ty), w10 = tx * (1 - ty), w01 = (1 - tx) * ty, w11 = tx * ty;
    const float a = p00.a * w00 + p10.a * w10 + p01.a * w01 + p11.a * w11;
    if (a <= 1.0f / 512)
        return 0;
    const float r = (p00.r * w00 + p10.r * w10 + p01.r * w01 + p11.r * w11) / a;
    const float g = (p00.g * w00 + p10.g * w10 + p01.g * w01 + p11.g * w11) / a;
    const float b = (p00.b * w00 + p10.b * w10 + p01.b * w01 + p11.b * w11) / a;
    auto byte = [](float v) { return Uint32(std::clamp(v, 0.0f, 255.0f) + 0.5f); };
    return (byte(a * 255) << 24) | (byte(r) << 16) | (byte(g) << 8) | byte(b);
}

bool intersect(SDL_Rect box, const SDL_Rect& clip, const SDL_Surface& target, SDL_Rect& out)
{
    const SDL_Rect whole{0, 0, target.w, target.h};
    SDL_Rect inside;
    return SDL_IntersectRect(&box, &clip, &inside) && SDL_IntersectRect(&inside, &whole, &out);
}

} // namespace

Resampled resample(const SDL_Surface& picture, const SDL_Rect& source, double width, double height, const Affine& m)
{
    const Affine linear{m.a, m.b, m.c, m.d, 0, 0};
    const Point corners[4] = {linear.apply({0, 0}), linear.apply({width, 0}), linear.apply({width, height}),
                              linear.apply({0, height})};
    double x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const Point& p : corners) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    Resampled out;
    out.offset_x = int(std::floor(x0));
    out.offset_y = int(std::floor(y0));
    const int w = std::max(1, int(std::ceil(x1)) - out.offset_x), h = std::max(1, int(std::ceil(y1)) - out.offset_y);
    out.surface = make_surface(w, h);
    const auto inverse = linear.inverse();
    if (!out.surface || !inverse || width <= 0 || height <= 0)
        return out;
    // Pixel centre → local box units → source pixels.
    const double su = source.w / width, sv = source.h / height;
    for (int j = 0; j < h; ++j) {
        Uint32* dst = row(*out.surface, j);
        for (int i = 0; i < w; ++i) {
            const Point local = inverse->apply({out.offset_x + i + 0.5, out.offset_y + j + 0.5});
            if (local.x < -1 || local.y < -1 || local.x > width + 1 || local.y > height + 1)
                continue;
            dst[i] = bilinear(picture, source, float(source.x + local.x * su), float(source.y + local.y * sv));
        }
    }
    return out;
}

// One row, written without branches so that the compiler can vectorise it; the AVX2 clone
// is taken where the processor has it.
#if defined(__x86_64__)
__attribute__((target_clones("avx2", "default")))
#endif
void blend_row(const Uint32* __restrict src, Uint32* __restrict dst, int n, Uint32 ma, Uint32 mr, Uint32 mg, Uint32 mb)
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

inline Uint32 blend_pixel(Uint32 s, Uint32 d, Modulate mod)
{
    const Uint32 sa = div255((s >> 24) * mod.a), inv = 255 - sa;
    const Uint32 sr = div255(((s >> 16) & 0xFF) * mod.r), sg = div255(((s >> 8) & 0xFF) * mod.g),
                 sb = div255((s & 0xFF) * mod.b);
    return ((sa + div255((d >> 24) * inv)) << 24) | (div255(sr * sa + ((d >> 16) & 0xFF) * inv) << 16) |
           (div255(sg * sa + ((d >> 8) & 0xFF) * inv) << 8) | div255(sb * sa + (d & 0xFF) * inv);
}

} // namespace

void draw_transformed(const SDL_Surface& picture, const SDL_Rect& source, double width, double height,
                      const Affine& m, SDL_Surface& target, const SDL_Rect& clip, Modulate mod)
{
    const auto inverse = m.inverse();
    if (!inverse || width <= 0 || height <= 0 || mod.a == 0)
        return;
    const Point corners[4] = {m.apply({0, 0}), m.apply({width, 0}), m.apply({width, height}), m.apply({0, height})};
    double x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const Point& p : corners) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    SDL_Rect area;
    const SDL_Rect box{int(std::floor(x0)), int(std::floor(y0)), int(std::ceil(x1) - std::floor(x0)),
                       int(std::ceil(y1) - std::floor(y0))};
    if (!intersect(box, clip, target, area))
        return;
    const double su = source.w / width, sv = source.h / height;
    for (int j = area.y; j < area.y + area.h; ++j) {
        // Local coordinates at the centre of the row's first pixel, and their step per pixel.
        const Point start = inverse->apply({area.x + 0.5, j + 0.5});
        double from = 0, to = area.w;
        clip_span(start.x, inverse->a, width, from, to);
        clip_span(start.y, inverse->b, height, from, to);
        const int i0 = std::max(0, int(std::ceil(from - 1e-9))), i1 = std::min(area.w, int(std::floor(to + 1e-9)) + 1);
        Uint32* dst = row(target, j) + area.x;
        // Source position in 1/65536 pixel, stepped per pixel by whole-number adds.
        const double scale = 65536.0;
        std::int64_t u = std::llround((source.x + (start.x + inverse->a * i0) * su - 0.5) * scale);
        std::int64_t v = std::llround((source.y + (start.y + inverse->b * i0) * sv - 0.5) * scale);
        const std::int64_t du = std::llround(inverse->a * su * scale), dv = std::llround(inverse->b * sv * scale);
        for (int i = i0; i < i1; ++i, u += du, v += dv) {
            const Uint32 s = bilinear_fixed(picture, source, int(u >> 8), int(v >> 8));
            if (s >> 24)
                dst[i] = blend_pixel(s, dst[i], mod);
        }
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
