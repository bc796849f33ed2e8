// One step of a frame as the painter resolved it: a picture under a pixel transform, or a
// rectangle fill, with the clip it is drawn in and the pixels it can touch. Two frames whose
// steps are alike draw alike; where steps differ is where a frame must be drawn again.
#pragma once
#include "platform/display/geometry.hpp"
#include "platform/sdl/picture.hpp"

#include <SDL.h>

#include <cstddef>
#include <cstdint>

namespace fg {

struct PaintOp {
    std::uint64_t picture = 0; // the picture's serial; 0 for a fill
    SDL_Rect source{};         // picture pixels, when `cut`
    bool cut = false;          // drawn from `source`, not the whole picture
    double width = 0;          // the local box drawn into (pictures)
    double height = 0;
    Affine m;                  // local box to pixels
    SDL_FRect box{};           // pixels (fills)
    Color color;               // the fill's colour, or the picture's tint
    double alpha = 1;
    SDL_Rect clip{};   // pixels
    SDL_Rect bounds{}; // the pixels it can touch, inside the clip
    // The picture itself, kept by its library until the next frame is recorded; not part
    // of what the step is (its serial is).
    const Picture* drawn = nullptr;

    bool operator==(const PaintOp& o) const;
};

std::size_t paint_hash(const PaintOp& op);

// A clip that lets everything through.
inline constexpr SDL_Rect unclipped{-(1 << 24), -(1 << 24), 1 << 25, 1 << 25};

// The pixels a box of width × height local units covers under `m`, with a pixel's margin
// for smoothing.
SDL_Rect covered_pixels(double width, double height, const Affine& m);

} // namespace fg
