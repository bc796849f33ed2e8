#include "screens/mainmenu/main_menu.hpp"

#include "app/stores/comma_value.hpp"
#include "screens/mainmenu/bonus_rules.hpp"
#include "online/sharing/menu_share.hpp"

namespace fg {

MainMenu::MainMenu(Game& game) : m_game(game), m_reminders(game), m_logo_speed(logo_rest_speed)
{
    Stores& s = m_game.stores;
    s.load_user();
    s.load_upgradetime();
    s.load_luckytime();
    s.load_timeremaining();
    s.load_fbtimer();
    s.load_playerscores();
    s.load_gamesettings();
    m_remaining = seconds_until(s.timeremaining.collecttime, m_game.engine.clock().now());
    m_reminders.load();
}

void MainMenu::create(Group& view)
{
    Stores& s = m_game.stores;
    s.load_playerscores();
    s.load_upgradetime();
    s.load_luckytime();
    s.load_gamesettings();
    s.load_fbtimer();
    m_logo_speed = logo_rest_speed;
    m_view = build_menu_view(m_game, view);
    wire_buttons();
    set_bonus_labels_when_built();
    apply_share_label();
    m_reminders.register_or_cancel(true);
    m_game.set_updatemainmenu([this] { refresh(); });
}

void MainMenu::show(Phase phase)
{
    Stores& s = m_game.stores;
    m_game.updatemainmenu();
    m_game.engine.audio().length_ms("sounds/collect.mp3"); // loads it ahead of the first collection
    s.load_playerscores();
    s.load_gamesettings();
    m_reminders.register_or_cancel(false);
    m_game.engine.audio().stop_all();
    // Silences sound code while the menu is up; the stored choices come back with the
    // next load of the settings.
    s.gamesettings.GameMusic = false;
    s.gamesettings.SoundFX = false;
    s.load_user();
    s.load_timeremaining();
    s.load_upgradetime();
    s.load_luckytime();
    m_game.updatemainmenu();
    s.load_fbtimer();
    apply_share_label();
    if (phase == Phase::did) {
        start_countdown();
        start_share_watch();
        start_turning();
    }
}

void MainMenu::hide(Phase)
{
    save_records();
    stop_running();
}

void MainMenu::destroy()
{
    save_records();
    stop_running();
    m_amount_reset.cancel();
    for (auto& tween : m_collection_tweens)
        tween.cancel();
    m_collection_tweens.clear();
    m_game.set_updatemainmenu({});
    m_view = {};
}

void MainMenu::save_records()
{
    Stores& s = m_game.stores;
    s.save_timeremaining();
    s.save_playerscores();
    s.save_upgradetime();
    s.save_luckytime();
}

void MainMenu::stop_running()
{
    m_turning.remove();
    m_countdown.cancel();
    m_share_watch.cancel();
}

void MainMenu::refresh()
{
    if (!m_view)
        return;
    const PlayerScores& p = m_game.stores.playerscores;
    m_view.credits->set_text(comma_value(p.totalcredits));
    m_view.levelbar->set_size(level_bar_length(m_game._H, p.levelprogress), m_view.levelbar->height());
}

void MainMenu::wire_buttons()
{
    m_view.bonus->on_release = [this] { collect(); };
    m_view.play->on_release = [this] { play(); };
    m_view.highscores->on_release = [this] { high_scores(); };
    m_view.achievements->on_release = [this] { open_overlay("achievements"); };
    m_view.options->on_release = [this] { open_overlay("options"); };
    m_view.buy->on_release = [this] { open_overlay("shop"); };
    // The daily share for credits hooks in here; the label under the button is kept
    // by the countdown meanwhile.
    m_view.facebook->on_release = [this] {
        // The menu's code lives for the whole run; its display may be gone when the post pays.
        share_from_menu(m_game, [this] {
            if (m_game.engine.scenes().has_view("mainmenu"))
                apply_share_label();
        });
    };
}

void MainMenu::play()
{
    SceneManager& scenes = m_game.engine.scenes();
    scenes.goto_scene("luckyslots");
    scenes.remove_scene("mainmenu", true);
}

// The overlay sends the player's progress itself, and tells whether the server took it.
void MainMenu::high_scores() { open_overlay("highscores"); }

void MainMenu::open_overlay(const std::string& name)
{
    // An overlay that this build does not have yet leaves its button without effect.
    SceneManager& scenes = m_game.engine.scenes();
    if (scenes.registered(name))
        scenes.show_overlay(name);
}

} // namespace fg
