#include "platform/display/shapes.hpp"

#include <algorithm>

namespace fg {

void RectShape::draw_self(Painter& painter, const Affine& world, double alpha)
{
    const Rect box = local_bounds();
    painter.rectangle(box.width, box.height, corner_radius, fill, stroke, stroke_width,
                      world * Affine{1, 0, 0, 1, box.x, box.y}, alpha);
}

LineShape::LineShape(std::vector<Point> pts, double width, Color c)
    : points(std::move(pts)), stroke_width(width), color(c)
{
    anchor_x = anchor_y = 0;
}

Rect LineShape::local_bounds() const
{
    if (points.empty())
        return {};
    double x0 = points[0].x, x1 = x0, y0 = points[0].y, y1 = y0;
    for (const Point& p : points) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    const double half = stroke_width / 2;
    return {x0 - half, y0 - half, x1 - x0 + stroke_width, y1 - y0 + stroke_width};
}

void LineShape::draw_self(Painter& painter, const Affine& world, double alpha)
{
    painter.polyline(points, stroke_width, color, world, alpha);
}

} // namespace fg
