// The main menu, the first scene of every run: the credits and level, the way into the
// machine and to the overlays, the daily share, and the collectable bonus with its live
// countdown. Its code stays loaded for the whole run; its display is built at each entry
// and discarded when the player goes into the machine.
#pragma once
#include "app/game.hpp"
#include "platform/scenes/scene.hpp"
#include "screens/mainmenu/main_menu_view.hpp"
#include "screens/reminders/reminders.hpp"

#include <cstdint>
#include <vector>

namespace fg {

class MainMenu final : public Scene {
public:
    // The logo's turn, degrees per frame: at rest, and at the peak after a collection.
    static constexpr double logo_rest_speed = 0.2;
    static constexpr double logo_peak_speed = 4;

    // Loading the code: the records, the bonus's remaining time and the reminder text.
    explicit MainMenu(Game& game);
    void create(Group& view) override;
    void show(Phase phase) override;
    void hide(Phase phase) override;
    void destroy() override;

private:
    // The buttons.
    void wire_buttons();
    void play();
    void high_scores();
    void open_overlay(const std::string& name);

    // The bonus (main_menu_bonus.cpp).
    void set_bonus_labels_when_built();
    void set_bonus_labels(const std::string& countdown);
    void start_countdown();
    void start_share_watch();
    void tick();
    void collect();
    void raise_amount(std::int64_t amount);
    void spin_logo();
    void start_turning();
    void apply_share_label();

    // updatemainmenu, while the display exists.
    void refresh();
    void save_records();
    void stop_running();

    Game& m_game;
    Reminders m_reminders;
    // Seconds until the bonus is ready, as last worked out when loaded or built.
    std::int64_t m_remaining = 0;
    MenuView m_view;
    TimerHandle m_countdown;
    TimerHandle m_share_watch;
    FrameCallbacks::Handle m_turning;
    double m_logo_speed;
    TimerHandle m_amount_reset;
    std::vector<TransitionHandle> m_collection_tweens;
};

} // namespace fg
