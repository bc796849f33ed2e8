/*
 * The same points are stroked several times, from the widest and faintest to a thin white centre,
 * each stroke covering the middle of the one before. The bounds take in the widest stroke.
 */
#include "platform/display/glowing_line.hpp"

#include <algorithm>

namespace fg {

namespace {

// Width of each glow stroke as a multiple of the core, with its opacity, outermost first.
constexpr struct {
    double width, alpha;
} halo[] = {{4.5, 0.12}, {3.2, 0.2}, {2.2, 0.35}, {1.5, 0.6}};
// Has to match the largest width in halo, or the glow would reach outside local_bounds().
constexpr double spread = 4.5;

} // namespace

GlowingLine::GlowingLine(std::vector<Point> pts, double width, Color g) : points(std::move(pts)), core_width(width), glow(g)
{
    anchor_x = anchor_y = 0;
}

Rect GlowingLine::local_bounds() const
{
    if (points.empty())
        return {};
    const Rect b = bounds_of(points);
    // Half the widest stroke lies on each side of the points: a core of 4 adds 9.
    const double r = core_width * spread / 2;
    return {b.x - r, b.y - r, b.width + 2 * r, b.height + 2 * r};
}

void GlowingLine::draw_self(Painter& painter, const Affine& world, double alpha)
{
    for (const auto& ring : halo)
        painter.polyline(points, core_width * ring.width, glow, world, alpha * ring.alpha);
    // Halfway from the glow colour to white: a channel of 0.2 becomes 0.6.
    const Color core{(1 + glow.r) / 2, (1 + glow.g) / 2, (1 + glow.b) / 2, 1};
    painter.polyline(points, core_width, core, world, alpha);
    painter.polyline(points, core_width * 0.4, Color{1, 1, 1, 1}, world, alpha);
}

} // namespace fg
