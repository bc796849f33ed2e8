// Where a frame differs from the one before: the steps of both frames are matched in
// stacking order, and every step without its like in the other frame damages the pixels it
// can touch. The damage comes back as a few rectangles over a grid of tiles.
#pragma once
#include "platform/sdl/paint_op.hpp"

#include <vector>

namespace fg {

std::vector<SDL_Rect> damage_between(const std::vector<PaintOp>& before, const std::vector<PaintOp>& after,
                                     int width, int height);

} // namespace fg
