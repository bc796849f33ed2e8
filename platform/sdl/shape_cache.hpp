// Anti-aliased rounded rectangles, gradients and lines drawn with cairo at the pixel size
// they are shown at, and kept until their parameters change.
#pragma once
#include "platform/display/geometry.hpp"
#include "platform/sdl/picture.hpp"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace fg {

class ShapeCache {
public:
    // A box of width × height pixels.
    const Picture& rectangle(int width, int height, double corner_radius,
                                  const Fill& fill, const std::optional<Color>& stroke, double stroke_width);
    // Points in pixels relative to the texture's top-left corner `origin` (returned).
    const Picture& polyline(const std::vector<Point>& points, double width,
                                 const Color& color, Point& origin);
    // Forgets the shapes once they are many; only between frames, as a frame may still be
    // drawing them.
    void trim();

private:
    const Picture& remember(std::string key, Picture picture);
    std::map<std::string, Picture> m_shapes;
};

} // namespace fg
