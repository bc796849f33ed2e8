// Anti-aliased rounded rectangles, gradients and lines drawn with cairo at the pixel size
// they are shown at, and kept while frames draw them: a shape no frame has drawn for a
// second (whose screen went) is let go, and one that grew on at once.
#pragma once
#include "platform/display/geometry.hpp"
#include "platform/sdl/frame_use.hpp"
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
    // A frame begins: forgets the shapes whose use is spent (frame_use.hpp); only between
    // frames, as a frame may still be drawing them.
    void trim();
    static constexpr std::uint64_t unused_frames_kept = FrameUse::unused_frames_kept;

private:
    struct Held {
        Picture picture;
        FrameUse use;
    };
    const Picture& remember(std::string key, Picture picture);
    const Picture* drawn(const std::string& key);
    std::map<std::string, Held> m_shapes;
    std::uint64_t m_frame = 0;
};

} // namespace fg
