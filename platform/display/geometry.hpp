// Points, rectangles, colours and 2D affine transforms of the display tree.
#pragma once
#include <algorithm>
#include <cmath>
#include <optional>
#include <span>

namespace fg {

struct Point {
    double x = 0;
    double y = 0;
};

struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    bool contains(Point p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
};

// The smallest rectangle holding every point; empty for no points.
inline Rect bounds_of(std::span<const Point> points)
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
    return {x0, y0, x1 - x0, y1 - y0};
}

struct Color {
    double r = 1;
    double g = 1;
    double b = 1;
    double a = 1;
    static Color rgb(int r, int g, int b, double a = 1) { return {r / 255.0, g / 255.0, b / 255.0, a}; }
    bool operator==(const Color&) const = default;
};

// A plain colour, or a vertical gradient from `top` to `bottom`.
struct Fill {
    Color top;
    std::optional<Color> bottom;
    Fill() = default;
    Fill(Color plain) : top(plain) {} // NOLINT: a colour is a plain fill
    Fill(Color from, Color to) : top(from), bottom(to) {}
    bool operator==(const Fill&) const = default;
};

// x' = a x + c y + tx, y' = b x + d y + ty
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Affine of(double x, double y, double rotation_degrees, double x_scale, double y_scale)
    {
        const double radians = rotation_degrees * M_PI / 180.0;
        const double cs = std::cos(radians), sn = std::sin(radians);
        return {cs * x_scale, sn * x_scale, -sn * y_scale, cs * y_scale, x, y};
    }
    Affine operator*(const Affine& o) const
    {
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    std::optional<Affine> inverse() const
    {
        const double det = a * d - b * c;
        if (std::abs(det) < 1e-12)
            return std::nullopt;
        return Affine{d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det};
    }
    bool axis_aligned() const { return std::abs(b) < 1e-9 && std::abs(c) < 1e-9 && a > 0 && d > 0; }
    double x_scale() const { return std::hypot(a, b); }
    double y_scale() const { return std::hypot(c, d); }
    double rotation_degrees() const { return std::atan2(b, a) * 180.0 / M_PI; }
};

} // namespace fg
