// Anti-aliased rounded rectangles, gradients and lines drawn with cairo at the pixel size
// they are shown at, and kept while frames draw them: a shape no frame has drawn for a
// second (one that grew on, or whose screen went) is let go.
#pragma once
#include "platform/display/geometry.hpp"
#include "platform/sdl/picture.hpp"

#include <cstdint>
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
    // A frame begins: forgets the shapes not drawn in the last `unused_frames_kept` frames;
    // only between frames, as a frame may still be drawing them.
    void trim();
    static constexpr std::uint64_t unused_frames_kept = 60;

private:
    struct Held {
        Picture picture;
        std::uint64_t drawn_in = 0; // the frame that last drew it
    };
    const Picture& remember(std::string key, Picture picture);
    const Picture* drawn(const std::string& key);
    std::map<std::string, Held> m_shapes;
    std::uint64_t m_frame = 0;
};

} // namespace fg
