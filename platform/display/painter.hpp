// What the display tree asks of a renderer. The SDL renderer implements it for the window
// and for the headless offscreen surface alike.
#pragma once
#include "platform/display/geometry.hpp"

#include <optional>
#include <string>
#include <vector>

namespace fg {

enum class Align { left, center, right };

struct FontSpec {
    std::string name;
    double size = 12;
    bool operator==(const FontSpec&) const = default;
};

class Painter {
public:
    virtual ~Painter() = default;
    // Draws `source` (1x pixel coordinates of the picture; the whole picture when empty)
    // into the local box (0, 0, width, height) under `world`.
    virtual void image(const std::string& path, const std::optional<Rect>& source, double width, double height,
                       const Affine& world, double alpha) = 0;
    virtual void rectangle(double width, double height, double corner_radius, const Fill& fill,
                           const std::optional<Color>& stroke, double stroke_width, const Affine& world,
                           double alpha) = 0;
    virtual void polyline(const std::vector<Point>& points, double width, const Color& color, const Affine& world,
                          double alpha) = 0;
    // Text laid out in the local box (0, 0, width, height) it was measured to.
    virtual void text(const std::string& text, const FontSpec& font, const Fill& fill, const Affine& world,
                      double alpha) = 0;
    // Clips what follows to a local box under `world` (axis-aligned boxes only), nested.
    virtual void push_clip(const Rect& local, const Affine& world) = 0;
    virtual void pop_clip() = 0;
};

// Text metrics in content units, shared by the display tree and the renderer.
class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    virtual Point measure(const std::string& text, const FontSpec& font) = 0;
};

} // namespace fg
