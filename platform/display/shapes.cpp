/*
 * Draws rectangles and lines by handing their geometry to the painter, the rectangle shifted to
 * its box's corner, the line in its own coordinates.
 */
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
    const Rect b = bounds_of(points);
    // The stroke reaches half its width past the points: points from 0 to 10 with width 4 span -2
    // to 12.
    const double half = stroke_width / 2;
    return {b.x - half, b.y - half, b.width + stroke_width, b.height + stroke_width};
}

void LineShape::draw_self(Painter& painter, const Affine& world, double alpha)
{
    painter.polyline(points, stroke_width, color, world, alpha);
}

} // namespace fg
