// When a picture may be sampled on the halved grid (SampleGrid::halved): its pixels change
// so slowly that the fixed spreading between samples two pixels apart shows no difference
// to the eye, it is drawn magnified, so no picture pixel falls between samples unread, and
// it is large, where a quarter of the samples pays: a soft glow or backdrop, say.
#pragma once
#include "platform/display/geometry.hpp"

#include <SDL.h>

namespace fg {

class Picture;

// How the halved grid changes a picture drawn at its own size, in levels of 0..255 per
// channel, over the pixels that are not transparent, in every eighth row.
struct HalvedGridChange {
    double mean = 0;
    int worst = 0;
};
HalvedGridChange halved_grid_change(const SDL_Surface& premultiplied);

// Whether `source` of the picture, drawn into a box of width × height local units under
// the pixel transform `m` onto a frame of `frame_pixels`, is sampled on the halved grid.
bool halved_grid_suits(const Picture& picture, const SDL_Rect& source, double width, double height, const Affine& m,
                       long long frame_pixels);

} // namespace fg
