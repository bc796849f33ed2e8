// The windowed run: SDL events become touches, keys and lifecycle events; game time
// follows the real clock; one frame is drawn per display refresh.
#pragma once
#include "platform/engine.hpp"
#include "platform/sdl/window_state.hpp"

#include <chrono>
#include <cstdint>

namespace fg {

// Game time in a window follows the real clock from the moment the window loop starts.
class WindowClock {
public:
    explicit WindowClock(Engine& engine);
    std::int64_t game_ms() const;
    // Milliseconds until the loop's next frame falls due (zero or less: now).
    std::int64_t ms_to_next_frame(Engine& engine) const;

private:
    std::chrono::steady_clock::time_point m_start;
    std::int64_t m_base;
};

// One step of the windowed run: the events so far, game time up to now (timers,
// transitions, frame callbacks), and the frame drawn and presented if anything changed.
void step_window_frame(Engine& engine, const WindowClock& clock, WindowState& state);

// Runs until the app ends; returns the process's exit code.
int run_window(Engine& engine);

} // namespace fg
