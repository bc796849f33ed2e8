// Rectangles, rounded rectangles and lines.
#pragma once
#include "platform/display/display_object.hpp"

#include <optional>
#include <vector>

namespace fg {

class RectShape final : public DisplayObject {
public:
    RectShape(double width, double height, double corner_radius = 0)
    {
        set_size(width, height);
        this->corner_radius = corner_radius;
    }
    Fill fill{Color{1, 1, 1, 1}};
    std::optional<Color> stroke;
    double stroke_width = 0;
    double corner_radius = 0;

protected:
    void draw_self(Painter& painter, const Affine& world, double alpha) override;
};

// A line through points given in the line's own coordinates (its origin at x, y).
class LineShape final : public DisplayObject {
public:
    LineShape(std::vector<Point> points, double width, Color color);
    std::vector<Point> points;
    double stroke_width;
    Color color;
    Rect local_bounds() const override;
    double width() const override { return local_bounds().width; }
    double height() const override { return local_bounds().height; }

protected:
    void draw_self(Painter& painter, const Affine& world, double alpha) override;
};

} // namespace fg
