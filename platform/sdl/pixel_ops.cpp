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
