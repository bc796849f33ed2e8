// The single-threaded event loop: game time, frames at 60 per second, timers,
// transitions, per-frame callbacks and answers posted from other threads, in time order.
#pragma once
#include "platform/core/clock.hpp"
#include "platform/core/frame_callbacks.hpp"
#include "platform/core/main_queue.hpp"
#include "platform/core/timers.hpp"
#include "platform/core/transitions.hpp"

#include <cstdint>
#include <functional>

namespace fg {

class EventLoop {
public:
    explicit EventLoop(Clock& clock);

    // Runs game time forward to `target_ms`: every timer at its due time, and at each frame
    // boundary the posted answers, transitions and per-frame callbacks, then `on_frame`.
    void run_until(std::int64_t target_ms);
    void advance(std::int64_t ms) { run_until(m_now + ms); }
    // The time of frame k: frames fall at whole milliseconds, 60 to the second.
    static std::int64_t frame_time(std::int64_t frame) { return frame * 1000 / 60; }

    std::int64_t now() const { return m_now; }
    std::int64_t frames() const { return m_frames; }
    Clock& clock() { return m_clock; }
    Timers& timers() { return m_timers; }
    Transitions& transitions() { return m_transitions; }
    FrameCallbacks& frame_callbacks() { return m_frame_callbacks; }
    MainQueue& queue() { return m_queue; }
    void set_on_frame(std::function<void()> on_frame) { m_on_frame = std::move(on_frame); }
    HandlerFaults& faults() { return m_faults; }

private:
    void move_to(std::int64_t ms);

    HandlerFaults m_faults;
    Clock& m_clock;
    std::int64_t m_now;
    std::int64_t m_frames = 0;
    Timers m_timers;
    Transitions m_transitions;
    FrameCallbacks m_frame_callbacks;
    MainQueue m_queue;
    std::function<void()> m_on_frame;
};

} // namespace fg
