// The pixel operations of software drawing, on premultiplied pictures: resampling a picture
// under an affine transform (bilinear) and blending one surface over another with an
// opacity and a tint.
#pragma once
#include "platform/display/geometry.hpp"
#include "platform/sdl/clear_tiles.hpp"
#include "platform/sdl/picture.hpp"

namespace fg {

struct Resampled {
    SurfacePtr surface;
    int offset_x = 0; // the resampled box's top-left corner, relative to the transform's origin
    int offset_y = 0;
};

// Transformed drawing places pictures on a grid of 1/64 pixel, and its pixels are the same
// whether a picture is resampled once and blended, or drawn straight, in one piece or in
// several clipped pieces. Given the picture's clear tiles, it samples nothing where they
// show every sample would be transparent.

// Where samples are taken: at every pixel, or on a grid of every second pixel each way,
// spread to the pixels between by fixed bilinear weights (a quarter of the samples, for
// pictures whose pixels change too slowly for the eye to tell; see `halved_grid_suits`).
enum class SampleGrid { every_pixel, halved };

// `source` (picture pixels) drawn into a box of width × height local units under `m` less
// its whole pixels of translation: pictures that differ only in where they stand share it.
Resampled resample(const SDL_Surface& picture, const SDL_Rect& source, double width, double height, const Affine& m,
                   const ClearTiles* clear = nullptr, SampleGrid grid = SampleGrid::every_pixel);
// The same in two steps, so that threads can share the sampling: the resampling's place and
// its pixels not yet made, then its rows [from, to), each made the same way `resample` makes it.
Resampled resample_unfilled(const SDL_Surface& picture, const SDL_Rect& source, double width, double height,
                            const Affine& m);
void resample_rows(const SDL_Surface& picture, const SDL_Rect& source, double width, double height, const Affine& m,
                   Resampled& into, int from, int to, const ClearTiles* clear = nullptr,
                   SampleGrid grid = SampleGrid::every_pixel);
// Columns [from, to) of row y of the pixel grid (relative to the transform's whole pixels),
// as `resample` makes them, into `out`: transparent outside the resampling's box.
void resample_row(const SDL_Surface& picture, const SDL_Rect& source, double width, double height, const Affine& m,
                  int y, int from, int to, Uint32* out, SampleGrid grid);
// The part of `m` that a resampling depends on: its linear part and the fraction of a pixel.
Affine pixel_fraction(const Affine& m);

struct Modulate {
    Uint8 r = 255, g = 255, b = 255, a = 255;
    bool plain() const { return r == 255 && g == 255 && b == 255; }
};

// Blends `source` over `target` with its top-left corner at (x, y), inside `clip`.
void blend(const SDL_Surface& source, SDL_Surface& target, int x, int y, const SDL_Rect& clip, Modulate modulate);

// Blends what `resample` made for `m` where `m` puts it.
void blend_resampled(const Resampled& resampled, const Affine& m, SDL_Surface& target, const SDL_Rect& clip,
                     Modulate modulate);

// Resamples `source` under the full pixel transform `m` straight into `target`, only
// where it shows inside `clip`: for pictures whose transform changes from frame to frame,
// where a cached resampling would be thrown away at once.
void draw_transformed(const SDL_Surface& picture, const SDL_Rect& source, double width, double height,
                      const Affine& m, SDL_Surface& target, const SDL_Rect& clip, Modulate modulate,
                      const ClearTiles* clear = nullptr, SampleGrid grid = SampleGrid::every_pixel);

// Fills a rectangle of `target` (inside `clip`) with a colour of straight alpha, blended.
void blend_fill(SDL_Surface& target, const SDL_Rect& box, const SDL_Rect& clip, Uint32 argb);

} // namespace fg
