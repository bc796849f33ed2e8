/*
 * Moves game time from one stop to the next, a stop being the next frame or the target, whichever
 * is earlier. Timers due by then fire first, each with the clock at its own due time, and frame
 * work follows.
 */
#include "platform/core/event_loop.hpp"

#include <algorithm>

namespace fg {

// m_now is declared before m_timers, which keeps a reference to it.
EventLoop::EventLoop(Clock& clock)
    : m_clock(clock), m_now(clock.ms()), m_timers(m_now), m_transitions(m_now)
{
    m_timers.faults = &m_faults;
    m_transitions.faults = &m_faults;
    m_frame_callbacks.faults = &m_faults;
    m_queue.faults = &m_faults;
}

void EventLoop::move_to(std::int64_t ms)
{
    if (ms > m_now) {
        m_clock.advance(ms - m_now);
        m_now = ms;
    }
}

void EventLoop::run_until(std::int64_t target_ms)
{
    const auto set_now = [this](std::int64_t ms) { move_to(ms); };
    for (;;) {
        // Frames 1, 2 and 3 fall at 16, 33 and 50 ms.
        const std::int64_t next_frame = frame_time(m_frames + 1);
        const std::int64_t stop = std::min(next_frame, target_ms);
        m_timers.fire_due(stop, set_now);
        move_to(stop);
        if (stop == next_frame) {
            ++m_frames;
            m_queue.run_pending();
            m_transitions.step();
            m_frame_callbacks.run();
            if (m_on_frame)
                m_faults.guard("frame", m_on_frame);
        }
        if (stop >= target_ms)
            break;
    }
}

} // namespace fg
