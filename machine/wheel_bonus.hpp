// The wheel bonus: the announcement, the press-to-spin dialog, the slowing wheel with the
// machine zoomed and scrolled into sight, and the award of the segment it rests on.
#pragma once
#include "app/credits/credit_runs.hpp"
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
    // The spin icon's press, as a touch on it gives it; false when no press is awaited.
    bool press_if_waiting();
    bool waiting_for_press() const { return m_waiting_for_press; }
    void stop();

private:
    void show_dialog();
    void pulse();
    void press();
    void spin();
    double turned_since_press(std::int64_t elapsed) const;
    void rotatewheel();
    void zoom_in();
    void zoom_out();
    void finish();
    std::int64_t wheelaward();

    LuckySlots& m;
    // The wheel's travel is fixed at the press, so the award it will rest on is known and
    // owed from then on.
    double m_peak = 0;
    double m_start_rotation = 0;
    double m_turned = 0;     // degrees turned since the press, as drawn so far
    bool m_awarded = false;  // the wheel rests at its award's angle
    std::int64_t m_pressed_at = 0;
    CreditRuns::ClaimHandle m_award;
    bool m_waiting_for_press = false;
    TimerHandle m_announce, m_pulse, m_slowed, m_zoom_back;
    FrameCallbacks::Handle m_rotating;
};

} // namespace fg
