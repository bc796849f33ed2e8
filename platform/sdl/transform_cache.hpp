// For software rendering: a texture drawn scaled or rotated is resampled once into a
// texture of its on-screen size and shape, and from then on only blended, which is many
// times cheaper per frame than resampling it again.
#pragma once
#include "platform/display/geometry.hpp"
#include "platform/sdl/texture.hpp"

#include <map>
#include <tuple>

namespace fg {

class TransformCache {
public:
    // Draws `source` of `entry`, a box of width × height local units under the pixel
    // transform `m`, with opacity and tint.
    void draw(SDL_Renderer* renderer, const TextureEntry& entry, const SDL_Rect* source, double width, double height,
              const Affine& m, SDL_Color modulate);

private:
    using Key = std::tuple<std::uint64_t, int, int, int, int, long, long, long, long>;
    struct Resampled {
        TexturePtr texture;
        int width;
        int height;
        double offset_x; // the box's top-left corner relative to the picture's origin
        double offset_y;
    };
    Resampled resample(SDL_Renderer* renderer, const TextureEntry& entry, const SDL_Rect* source, double width,
                       double height, const Affine& m);
    std::map<Key, Resampled> m_entries;
    long long m_pixels = 0;
};

} // namespace fg
