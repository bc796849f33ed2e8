// Anti-aliased rounded rectangles, gradients and lines drawn with cairo at the pixel size
// they are shown at, and kept as textures until their parameters change.
#pragma once
#include "platform/display/geometry.hpp"
#include "platform/sdl/texture.hpp"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace fg {

class ShapeCache {
public:
    // A box of width × height pixels.
    const TextureEntry& rectangle(SDL_Renderer* renderer, int width, int height, double corner_radius,
                                  const Fill& fill, const std::optional<Color>& stroke, double stroke_width);
    // Points in pixels relative to the texture's top-left corner `origin` (returned).
    const TextureEntry& polyline(SDL_Renderer* renderer, const std::vector<Point>& points, double width,
                                 const Color& color, Point& origin);

private:
    const TextureEntry& remember(std::string key, SDL_Renderer* renderer, SDL_Surface* surface);
    std::map<std::string, TextureEntry> m_shapes;
};

} // namespace fg
