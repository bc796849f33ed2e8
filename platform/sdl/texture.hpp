// Owning wrappers of SDL textures and surfaces.
#pragma once
#include <SDL.h>

#include <memory>

namespace fg {

struct TextureDeleter {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};
struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using TexturePtr = std::unique_ptr<SDL_Texture, TextureDeleter>;
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// A texture and the scale of its pixels relative to 1x picture pixels.
struct TextureEntry {
    TexturePtr texture;
    int width = 0;
    int height = 0;
    double pixel_scale = 1;
};

} // namespace fg
