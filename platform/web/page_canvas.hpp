// The frame painted in memory, shown on the page's canvas in the canvas's own pixels (SDL's
// window surface in a browser has the page's CSS pixels, a third of a phone's).
#pragma once
#include <SDL.h>

#include <vector>

namespace fg {

// Copies the rectangles of `frame` (ARGB8888, of the canvas's size) onto the canvas.
void paint_page_canvas(const SDL_Surface& frame, const std::vector<SDL_Rect>& rects);

} // namespace fg
