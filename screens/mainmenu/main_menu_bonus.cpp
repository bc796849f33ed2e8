// The collectable bonus of the main menu: its labels, the countdown, the collection with
// its rising amount and the logo's spin-up, the turning logo and the share label.
#include "app/boosts/countdown_text.hpp"
#include "app/stores/comma_value.hpp"
#include "app/stores/file_exists.hpp"
#include "screens/mainmenu/bonus_rules.hpp"
#include "screens/mainmenu/main_menu.hpp"
#include "screens/mainmenu/share_label.hpp"

#include <cmath>

namespace fg {

void MainMenu::set_bonus_labels(const std::string& countdown)
{
    m_view.bonustitle->set_text("BONUS");
    m_view.bonuslabel->set_text(countdown);
}

void MainMenu::set_bonus_labels_when_built()
{
    Stores& s = m_game.stores;
    if (fileExists("timeremaining.json", s.documents_directory())) {
        s.load_timeremaining();
        m_remaining = seconds_until(s.timeremaining.collecttime, m_game.engine.clock().now());
        set_bonus_labels(m_remaining > 0 ? countdown_text(m_remaining) : "READY!");
    } else {
        // No bonus collected or saved yet: a fresh four hours, written with its leading zero.
        set_bonus_labels("04:00:00");
    }
    m_view.bonus->set_enabled(m_remaining <= 0);
}

void MainMenu::start_countdown()
{
    m_countdown.cancel();
    m_countdown = m_game.engine.loop().timers().add(1000, [this](int) { tick(); }, Timers::forever);
}

void MainMenu::start_share_watch()
{
    // Its own second, so that the share offer comes back while the countdown rests at READY!.
    m_share_watch.cancel();
    m_share_watch = m_game.engine.loop().timers().add(1000, [this](int) { apply_share_label(); }, Timers::forever);
}

void MainMenu::tick()
{
    const std::int64_t r = seconds_until(m_game.stores.timeremaining.collecttime, m_game.engine.clock().now());
    set_bonus_labels(countdown_text(r));
    if (r < 1) {
        set_bonus_labels("READY!");
        m_countdown.pause();
        m_view.bonus->set_enabled(true);
    }
    if (r > 0)
        m_view.bonus->set_enabled(false);
}

void MainMenu::collect()
{
    Stores& s = m_game.stores;
    Engine& engine = m_game.engine;
    s.load_gamesettings();
    if (s.gamesettings.Notifications)
        m_reminders.schedule();
    if (s.gamesettings.GameMusic)
        engine.audio().play("sounds/collect.mp3");
    const std::int64_t amount = bonus_amount(s.playerscores.level, engine.random());
    const std::int64_t next_collecttime = engine.clock().now() + bonus_interval_seconds;
    s.playerscores.totalcredits += amount;
    // The credits' save carries the new collect time, so that a game ended before the save
    // of timeremaining still finds this bonus collected.
    s.playerscores.bonuscollecttime = next_collecttime;
    s.save_playerscores();
    m_view.credits->set_text(comma_value(s.playerscores.totalcredits));
    raise_amount(amount);
    s.timeremaining.collecttime = next_collecttime;
    s.save_timeremaining();
    m_countdown.resume();
    m_view.bonus->set_enabled(false);
    spin_logo();
}

void MainMenu::raise_amount(std::int64_t amount)
{
    auto text = m_view.bonusamounttext;
    const double rest = bonus_amount_rest_y * m_game._H;
    text->set_text("+" + comma_value(amount));
    text->y = rest;
    text->alpha = 0;
    text->visible = true;
    m_collection_tweens.push_back(m_game.engine.loop().transitions().add(
        text,
        {{[text] { return text->y; }, [text](double y) { text->y = y; }, bonus_amount_risen_y * m_game._H},
         {[text] { return text->alpha; }, [text](double a) { text->alpha = a; }, 1.0}},
        {.time = 1000, .on_complete = {}}));
    m_amount_reset.cancel();
    m_amount_reset = m_game.engine.loop().timers().add(3000, [text, rest](int) {
        text->y = rest;
        text->visible = false;
    });
}

void MainMenu::spin_logo()
{
    Transitions& transitions = m_game.engine.loop().transitions();
    auto speed = [this] { return m_logo_speed; };
    auto set_speed = [this](double v) { m_logo_speed = v; };
    m_collection_tweens.push_back(
        transitions.add(m_view.logo, {{speed, set_speed, logo_peak_speed}}, {.time = 1000, .on_complete = {}}));
    // The slow-down starts from wherever the speed stands 1400 ms after the collection.
    m_collection_tweens.push_back(transitions.add(m_view.logo, {{speed, set_speed, logo_rest_speed}},
                                                  {.time = 2400, .delay = 1400, .on_complete = {}}));
    std::erase_if(m_collection_tweens, [](const TransitionHandle& t) { return !t.active(); });
}

void MainMenu::start_turning()
{
    m_turning.remove();
    m_turning = m_game.engine.loop().frame_callbacks().add([this] {
        m_view.logo->rotation = std::fmod(m_view.logo->rotation + m_logo_speed, 360.0);
    });
}

void MainMenu::apply_share_label()
{
    m_view.sharelabel->set_text(share_label_text(m_game.engine.clock().now(), m_game.stores.fbtimer));
}

} // namespace fg
