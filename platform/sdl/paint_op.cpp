/*
 * Compares and hashes paint steps by value, and works out which pixels a transformed box can
 * touch.
 */
#include "platform/sdl/paint_op.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

namespace fg {

namespace {
bool same_rect(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }
bool same_frect(const SDL_FRect& a, const SDL_FRect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }
bool same_affine(const Affine& a, const Affine& b)
{
    return a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d && a.tx == b.tx && a.ty == b.ty;
}
void mix(std::size_t& h, std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); }
void mix(std::size_t& h, double v) { mix(h, std::hash<double>{}(v)); }
} // namespace

// The picture counts by serial and the pointer to it is left out, so a step still matches after
// that pointer is cleared. Doubles are compared exactly: the slightest movement makes a different
// step.
bool PaintOp::operator==(const PaintOp& o) const
{
    return picture == o.picture && same_rect(source, o.source) && cut == o.cut && width == o.width && height == o.height &&
           same_affine(m, o.m) && same_frect(box, o.box) && color == o.color && alpha == o.alpha &&
           same_rect(clip, o.clip) && same_rect(bounds, o.bounds);
}

// Only some of the fields are mixed in. Equal steps hash alike, but steps differing only in, say,
// green collide, so a match must be confirmed with ==.
std::size_t paint_hash(const PaintOp& op)
{
    std::size_t h = std::hash<std::uint64_t>{}(op.picture);
    for (int v : {op.source.x, op.source.y, op.bounds.x, op.bounds.y, op.bounds.w, op.bounds.h, op.clip.x, op.clip.y})
        mix(h, std::size_t(unsigned(v)));
    for (double v : {op.m.a, op.m.b, op.m.tx, op.m.ty, op.alpha, op.color.r, op.color.a})
        mix(h, v);
    return h;
}

SDL_Rect covered_pixels(double width, double height, const Affine& m)
{
    const Point corners[4] = {m.apply({0, 0}), m.apply({width, 0}), m.apply({width, height}), m.apply({0, height})};
    const Rect b = bounds_of(corners);
    const double x0 = b.x, y0 = b.y, x1 = b.x + b.width, y1 = b.y + b.height;
    // Converting a non-finite value to int is undefined, so such a box covers nothing.
    if (!std::isfinite(x0) || !std::isfinite(x1) || !std::isfinite(y0) || !std::isfinite(y1))
        return {0, 0, 0, 0};
    // Clamping keeps the conversions and the width and height subtractions within int.
    static constexpr double limit = 1 << 23;
    auto at = [](double v) { return int(std::clamp(v, -limit, limit)); };
    const int left = at(std::floor(x0)) - 1, top = at(std::floor(y0)) - 1;
    // A span from 2.3 to 5.1 gives left 1 and right edge 7, so width 6.
    return {left, top, at(std::ceil(x1)) + 1 - left, at(std::ceil(y1)) + 1 - top};
}

} // namespace fg
