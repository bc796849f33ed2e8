// The slot machine scene: its displays and controls, what it does when created, shown,
// hidden and destroyed, and the way back to the menu. The spin, the wheel bonus and the
// celebrations are parts it owns.
#pragma once
#include "app/game.hpp"
#include "machine/celebration.hpp"
#include "machine/machine_state.hpp"
#include "machine/machine_view.hpp"
#include "machine/spin_cycle.hpp"
#include "machine/wheel_bonus.hpp"
#include "platform/scenes/scene.hpp"

#include <memory>

namespace fg {

class LuckySlots final : public Scene {
public:
    LuckySlots(Game& game, MachineRig& rig);
    ~LuckySlots() override;

    void create(Group& view) override;
    void show(Phase phase) override;
    void hide(Phase phase) override;
    void destroy() override;

    // The refresh operations of the machine's displays.
    void updatescores();
    void showlines();
    void paylineadd();
    void set_controls(bool enabled);
    void show_win(std::int64_t amount);
    void refresh_badge();
    // The plain wheel and paytable to level 10, the multiplied ones from level 11.
    void show_wheel_for_level();
    // Opens an overlay when it exists in this build.
    void open_overlay(const std::string& name);
    bool is_current() const;

    Game& game() { return m_game; }
    MachineState& state() { return m_state; }
    MachineView& view() { return m_view; }
    MachineRig& rig() { return m_rig; }
    Celebration& celebration() { return *m_celebration; }
    WheelBonus& wheel() { return *m_wheel; }
    nlohmann::json describe() const;

private:
    void wire_buttons();
    void leave();
    void jackpottick();
    void resume_pending_wheel();
    void stop_everything();
    // Keeps overlays in the screen above `bottom` (content units).
    void fit_overlays_above(double bottom);
    bool handle_key(const std::string& name, KeyPhase phase);

    Game& m_game;
    MachineRig& m_rig;
    MachineState m_state;
    MachineView m_view;
    std::unique_ptr<Celebration> m_celebration;
    std::unique_ptr<SpinCycle> m_spin;
    std::unique_ptr<WheelBonus> m_wheel;
    TimerHandle m_jackpot_timer;
    TimerHandle m_showlines_again;
    bool m_built = false;
    int m_key_handler = 0;
};

} // namespace fg
