// One spin, from the press of the spin button to the last credit counted in: the credit
// check, the bet in steps, level progress, the reels and their stops, the evaluation,
// the outcome, the win sound, the flashing lines and the crediting.
#pragma once
#include "app/credits/credit_runs.hpp"
#include "machine/reels/spin.hpp"
#include "platform/core/frame_callbacks.hpp"
#include "platform/core/timers.hpp"

#include <array>

namespace fg {

class LuckySlots;

class SpinCycle {
public:
    explicit SpinCycle(LuckySlots& machine) : m(machine) {}
    ~SpinCycle() { stop(); }

    // The spin button: a pull when the credits cover the bet, then the interstitial windows.
    void spin_pressed();
    void betmax();
    void pull();
    void cancel_flashes();
    void hide_strokes();
    // The scene is left: the reels stop moving and every timer of the spin goes.
    void stop();

private:
    bool credits_cover_bet() const;
    void out_of_credits();
    void take_bet();
    void level_progress();
    void level_up();
    void draw_new_spin();
    void owe_line_wins();
    void start_reels();
    void move_blur();
    void stop_reel(int reel);
    void third_reel_stopped();
    void play_win_sound();
    void flash_winning_lines();
    void credit_win();
    void interstitial_windows();

    LuckySlots& m;
    std::array<TimerHandle, 3> m_reel_stops;
    std::array<TimerHandle, 5> m_flashes;
    std::array<std::array<double, 6>, 3> m_blur_rows{}; // fractions of H in the lower section
    std::array<bool, 3> m_reel_moving{};
    FrameCallbacks::Handle m_blur_motion;
    TimerHandle m_hide_again;
    // What the drawn result pays, owed from the pull until the third reel has counted it in.
    CreditRuns::ClaimHandle m_line_wins;
    // The result as measured at the pull: the third reel shows and pays exactly what the
    // pull's save owes, whatever the jackpot or the boosts have done meanwhile.
    reels::SpinResult m_drawn;
};

// The length of the win sound for a total at a level.
int winsoundlength(std::int64_t totalwin, int level);

} // namespace fg
