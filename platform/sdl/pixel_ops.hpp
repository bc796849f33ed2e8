// The two pixel operations of software drawing: resampling a picture under an affine
// transform (bilinear, premultiplied so edges stay clean) and blending one surface over
// another with an opacity and a tint.
#pragma once
#include "platform/display/geometry.hpp"
#include "platform/sdl/picture.hpp"

namespace fg {

struct Resampled {
    SurfacePtr surface;
    int offset_x = 0; // the resampled box's top-left corner, relative to the transform's origin
    int offset_y = 0;
};

// `source` (picture pixels) drawn into a box of width × height local units under the
// linear part of `m` (its translation is ignored).
Resampled resample(const SDL_Surface& picture, const SDL_Rect& source, double width, double height, const Affine& m);

struct Modulate {
    Uint8 r = 255, g = 255, b = 255, a = 255;
    bool plain() const { return r == 255 && g == 255 && b == 255; }
};

// Blends `source` over `target` with its top-left corner at (x, y), inside `clip`.
void blend(const SDL_Surface& source, SDL_Surface& target, int x, int y, const SDL_Rect& clip, Modulate modulate);

// Resamples `source` under the full pixel transform `m` straight into `target`, only
// where it shows inside `clip`: for pictures whose transform changes from frame to frame,
// where a cached resampling would be thrown away at once.
void draw_transformed(const SDL_Surface& picture, const SDL_Rect& source, double width, double height,
                      const Affine& m, SDL_Surface& target, const SDL_Rect& clip, Modulate modulate);

// Fills a rectangle of `target` (inside `clip`) with a colour of straight alpha, blended.
void blend_fill(SDL_Surface& target, const SDL_Rect& box, const SDL_Rect& clip, Uint32 argb);

} // namespace fg
