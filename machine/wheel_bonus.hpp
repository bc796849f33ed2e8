// The wheel bonus: the announcement, the press-to-spin dialog, the slowing wheel with the
// machine zoomed and scrolled into sight, and the award of the segment it rests on.
#pragma once
#include "platform/core/frame_callbacks.hpp"
#include "platform/core/timers.hpp"

#include <cstdint>

namespace fg {

class LuckySlots;

class WheelBonus {
public:
    explicit WheelBonus(LuckySlots& machine) : m(machine) {}
    ~WheelBonus() { stop(); }

    void startwheelbonus();
    void stop();

private:
    void show_dialog();
    void pulse();
    void press();
    void spin();
    void rotatewheel();
    void zoom_in();
    void zoom_out();
    void finish();
    std::int64_t wheelaward();

    LuckySlots& m;
    double m_speed = 0;
    bool m_waiting_for_press = false;
    TimerHandle m_announce, m_pulse, m_slowed, m_zoom_back;
    FrameCallbacks::Handle m_rotating;
};

} // namespace fg
