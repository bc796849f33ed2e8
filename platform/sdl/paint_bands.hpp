// A frame's drawing steps held back to the end of its pass, then painted in horizontal bands
// that the paint workers share. Each band draws every step that reaches it, in order, clipped
// to its rows; a step's pixels depend only on where they are, never on the clip, so the
// frame is the one drawing the steps one after another gives, whatever the number of
// threads. With one thread the bands are painted one after another; a frame that draws
// little is drawn by the calling thread alone. What the steps draw from (a
// picture resampled once) is made first, by all the threads. Once a frame holds enough to
// share, the workers are woken, so that they are awake when the painting starts.
#pragma once
#include "platform/sdl/paint_workers.hpp"

#include <SDL.h>

#include <functional>
#include <vector>

namespace fg {

class PaintBands {
public:
    using Draw = std::function<void(const SDL_Rect& clip)>;

    // For a target `height` rows high, painted by `threads` threads.
    PaintBands(int height, int threads);
    int threads() const { return m_workers.threads(); }

    // A step that draws within `clip` and touches no pixel outside `reach`.
    void add(const SDL_Rect& clip, const SDL_Rect& reach, Draw draw);
    // Work that steps added afterwards rely on (making what they draw from), shared by the
    // threads before any band is painted; with one thread it is done at once.
    void prepare(std::function<void()> work);
    // Draws the steps held back, then forgets them.
    void paint();

private:
    struct Step {
        SDL_Rect clip; // the step's own clip, within its reach
        Draw draw;
    };
    void paint_band(int top, int bottom) const;

    int m_height;
    PaintWorkers m_workers;
    std::vector<Step> m_steps;
    // The pixels the steps held back may draw (counted once for each step).
    long long m_pixels_held = 0;
    std::vector<std::function<void()>> m_preparations;
};

} // namespace fg
