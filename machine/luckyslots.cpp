/*
 * Builds the slot machine screen, ties its buttons, keys and timers to the spin and the wheel
 * bonus, and keeps its displays in step with the stores. The spin and the wheel are handed the
 * scene itself and reach the shared state and view through it, so create() resets the state and
 * builds the view before it makes them. show() reloads the stores and scrolls down to the reels;
 * hide() and destroy() write scores and times back. The mode returns to idle when the controls are
 * enabled again.
 */
#include "machine/luckyslots.hpp"

#include "machine/jackpot_digits.hpp"
#include "machine/reels/symbols.hpp"

namespace fg {

LuckySlots::LuckySlots(Game& game, MachineRig& rig) : m_game(game), m_rig(rig)
{
    Stores& s = m_game.stores;
    s.load_playerscores();
    s.load_gamesettings();
    s.applyOfflineGrowth();
    s.load_upgradetime();
    s.load_luckytime();
    s.load_user();
}

LuckySlots::~LuckySlots() { stop_everything(); }

void LuckySlots::create(Group& view)
{
    Stores& s = m_game.stores;
    s.load_playerscores();
    s.applyOfflineGrowth();
    s.load_upgradetime();
    s.load_luckytime();
    m_state = {};
    m_view = build_machine_view(m_game, view);
    m_celebration = std::make_unique<Celebration>(m_game, *m_view.celebration_layer, [this](bool on) { set_controls(on); });
    m_spin = std::make_unique<SpinCycle>(*this);
    m_wheel = std::make_unique<WheelBonus>(*this);
    // Gives the reels a random result to show before the first spin.
    m_state.resultcells = reels::randomize(m_game.engine.random());
    set_cells(m_view, m_state.resultcells);
    show_win(0);
    refresh_badge();
    wire_buttons();
    jackpottick();
    // The direct call above fills the display at once; from then on each tick adds a cent, so the
    // jackpot grows by 0.10 a second until stop_everything() cancels the timer.
    m_jackpot_timer = m_game.engine.loop().timers().add(100, [this](int) {
        m_game.stores.playerscores.progressive += 0.01;
        jackpottick();
    }, Timers::forever);
    m_game.set_updatescores([this] { updatescores(); });
    m_key_handler = m_game.engine.add_key_handler([this](const std::string& name, KeyPhase phase) { return handle_key(name, phase); });
    // Set last, because updatescores() does nothing until the view it writes to is complete.
    m_built = true;
}

// Space and Enter release the spin button, or press the wheel's spin icon, as desktop
// players expect, when a finger could.
bool LuckySlots::handle_key(const std::string& name, KeyPhase phase)
{
    if (name != "Space" && name != "Return" && name != "Keypad Enter")
        return false;
    Engine& e = m_game.engine;
    // An overlay or an open alert takes the keys away from the machine, as does another scene
    // being current.
    const bool uncovered = is_current() && !e.scenes().overlay_name() && !e.alerts().open_alert();
    // A wheel waiting for its press comes before the spin button. The key is claimed on its way
    // down as well, but only its release acts.
    if (uncovered && m_wheel->waiting_for_press() && m_view.bonusspin->effectively_visible()) {
        if (phase == KeyPhase::up)
            m_wheel->press_if_waiting();
        return true;
    }
    const bool reachable = uncovered && m_view.spin->enabled && m_view.spin->effectively_visible();
    if (phase == KeyPhase::up && reachable)
        m_spin->spin_pressed();
    // The key counts as handled only while the spin button could be pressed.
    return reachable;
}

void LuckySlots::wire_buttons()
{
    MachineView& v = m_view;
    v.spin->on_release = [this] { m_spin->spin_pressed(); };
    v.betmax->on_release = [this] { m_spin->betmax(); };
    v.payline->on_release = [this] { paylineadd(); };
    v.store->on_release = [this] { open_overlay("shop"); };
    v.options->on_release = [this] { open_overlay("options"); };
    // Leaves when the touch ends, and claims the earlier phases of the touch as well.
    v.back->on_touch = [this](const TouchEvent& event) {
        if (event.phase == TouchPhase::ended)
            leave();
        return true;
    };
}

void LuckySlots::show(Phase phase)
{
    if (phase != Phase::will)
        return;
    Stores& s = m_game.stores;
    auto& ads = *m_game.engine.services().ads;
    // A missing setting yields an empty ad unit through the default given to value().
    const auto& settings = m_game.engine.settings();
    const bool ios = m_game.engine.platform_name() == "iPhone OS";
    show_wheel_for_level();
    // The lower section starts at 795/535 of the width, just below the upper art, so this brings
    // the reels into view.
    m_view.scroll->scroll_to(796.0 / 535 * m_view.W, 3000);
    ads.show("banner", {{"x", 0}, {"y", 100000},
                        {"adUnit", settings.value(ios ? "/ads/admob/bannerIos"_json_pointer : "/ads/admob/bannerAndroid"_json_pointer, "")}});
    fit_overlays_above(m_view.section_h);
    updatescores();
    m_game.engine.services().interstitials->cache();
    ads.load("interstitial", {{"adUnit", settings.value("/ads/admob/interstitial"_json_pointer, "")}, {"testMode", false}});
    s.load_playerscores();
    s.load_upgradetime();
    s.load_luckytime();
    s.applyOfflineGrowth();
    for (const char* sound : {"sounds/spin2.mp3", "sounds/winbegin4.mp3", "sounds/winend.mp3"})
        m_game.engine.audio().length_ms(sound);
    s.load_gamesettings();
    showlines();
    // Must follow load_playerscores() above, since it reads the pending mark from the scores.
    resume_pending_wheel();
}

// A wheel bonus drawn before the game last ended, and never pressed, is offered again.
void LuckySlots::resume_pending_wheel()
{
    // The mode test keeps a second show() from starting the bonus again while one is under way.
    if (m_game.stores.playerscores.pendingwheel != 1 || m_state.mode != MachineMode::idle)
        return;
    // Disabling the controls leaves the mode alone, so it is set by hand before the wheel starts.
    set_controls(false);
    m_state.mode = MachineMode::wheel;
    m_wheel->startwheelbonus();
}

void LuckySlots::hide(Phase phase)
{
    if (phase != Phase::will)
        return;
    fit_overlays_above(m_game._H);
    Stores& s = m_game.stores;
    // Sounds still due from the machine's timers stay silent; the next scene reloads the choice.
    s.gamesettings.GameMusic = false;
    // Only the values in memory change: the game settings are not among the stores saved below, so
    // the player's saved choice is kept.
    s.gamesettings.SoundFX = false;
    s.save_playerscores();
    s.stampExitTime();
    s.save_upgradetime();
    s.save_luckytime();
}

void LuckySlots::fit_overlays_above(double bottom)
{
    // Overlays shrink about the top centre so that the banner strip never covers a panel.
    Group& layer = m_game.engine.stage().overlay();
    // With a height of 288 and a bottom of 262.08 the scale is 0.91, and a layer 535 wide moves
    // right by 24.1 to stay centred. Passing the full height gives scale 1 and offset 0, which
    // undoes the fit.
    const double scale = bottom / m_game._H;
    layer.x_scale = layer.y_scale = scale;
    layer.x = m_game._W * (1 - scale) / 2;
    layer.y = 0;
}

void LuckySlots::destroy()
{
    Stores& s = m_game.stores;
    s.save_playerscores();
    s.stampExitTime();
    s.save_upgradetime();
    s.save_luckytime();
    stop_everything();
    fit_overlays_above(m_game._H);
    // Both the score callback and the key handler capture this scene, so they are taken away
    // before it goes.
    m_game.set_updatescores({});
    m_game.engine.remove_key_handler(m_key_handler);
    m_built = false;
}

// Runs from destroy() and again from the destructor. The null tests cover a scene that was never
// created, and the two timers must be cancelled because their callbacks use this object.
void LuckySlots::stop_everything()
{
    if (m_spin)
        m_spin->stop();
    if (m_wheel)
        m_wheel->stop();
    m_jackpot_timer.cancel();
    m_showlines_again.cancel();
}

void LuckySlots::leave()
{
    Engine& e = m_game.engine;
    e.services().ads->hide();
    m_view.scroll->scroll_to(0, 0);
    e.scenes().goto_scene("mainmenu");
    e.services().ads->show("interstitial",
                           {{"x", 0}, {"y", 0}, {"adUnit", e.settings().value("/ads/admob/interstitial"_json_pointer, "")}});
    // Comes last because removing the scene may destroy this object; nothing after it touches a
    // member.
    e.scenes().remove_scene("luckyslots");
}

void LuckySlots::updatescores()
{
    if (!m_built)
        return;
    const PlayerScores& p = m_game.stores.playerscores;
    m_view.credit->set_text(std::to_string(m_game.credits.shown_credits()));
    m_view.levelbar->set_size(m_view.levelbar_width * p.levelprogress, m_view.levelbar->height());
    // The bet is one level's worth of credits for each line, so 3 lines at level 20 show 60. The
    // cast makes the product 64 bits wide.
    m_view.bet->set_text(std::to_string(std::int64_t(m_state.linesplayed) * p.level));
}

// Redraws everything that depends on the number of lines: strokes, markers, the line count and the
// bet. It also clears the win highlights, so it serves as a reset after flashing.
void LuckySlots::showlines()
{
    const int n = m_state.linesplayed;
    for (int i = 0; i < 5; ++i) {
        auto& stroke = m_view.strokes[std::size_t(i)];
        // A transition still running on the stroke would go on changing it after the values set
        // below.
        m_game.engine.loop().transitions().cancel_owner(stroke.get());
        stroke->visible = i < n;
        stroke->alpha = 0.5;
    }
    for (auto& frame : m_view.highlights) {
        m_game.engine.loop().transitions().cancel_owner(frame.get());
        frame->visible = false;
    }
    auto& mk = m_view.markers;
    // Hides all markers but the middle pair, which is why the diagonal pairs below only ever need
    // switching on.
    for (auto& [name, marker] : mk)
        marker->visible = name.rfind("middle", 0) == 0;
    mk["topleft"]->visible = mk["topright"]->visible = n >= 2;
    mk["bottomleft"]->visible = mk["bottomright"]->visible = n >= 3;
    if (n >= 4)
        mk["halfaboveleft"]->visible = mk["halfbelowright"]->visible = true;
    if (n >= 5)
        mk["halfbelowleft"]->visible = mk["halfaboveright"]->visible = true;
    m_view.lines->set_text(std::to_string(n));
    m_view.bet->set_text(std::to_string(std::int64_t(n) * m_game.stores.playerscores.level));
}

void LuckySlots::paylineadd()
{
    m_spin->cancel_flashes();
    // Cycles from 1 to 5 and back: 3 becomes 4, and 5 becomes 1.
    m_state.linesplayed = m_state.linesplayed % 5 + 1;
    showlines();
    // Restarting the timer means that quick presses lead to a single redraw, 800 ms after the last
    // one.
    m_showlines_again.cancel();
    m_showlines_again = m_game.engine.loop().timers().add(800, [this](int) { showlines(); });
}

// Options is not in the list and stays usable during a spin. Enabling also returns the mode to
// idle; disabling leaves it for the caller to set.
void LuckySlots::set_controls(bool enabled)
{
    MachineView& v = m_view;
    for (Button* b : {v.spin.get(), v.store.get(), v.betmax.get(), v.payline.get(), v.back.get()})
        b->set_enabled(enabled);
    for (auto& cover : v.covers)
        cover->visible = !enabled;
    if (enabled)
        m_state.mode = MachineMode::idle;
}

void LuckySlots::show_win(std::int64_t amount) { m_view.win->set_text(std::to_string(amount)); }

void LuckySlots::refresh_badge()
{
    MachineView& v = m_view;
    // The outlined text is built anew for each level, so the old one is cleared out first. The new
    // one is fitted to 80% of the badge's width.
    v.levelbadge_group->clear();
    const double H = v.H;
    v.levelbadge = outlinedText(m_game.engine.text_measure(), "$ " + std::to_string(m_game.stores.playerscores.level),
                                0.5 * v.W, v.section_y(0.7118) + 0.016 * v.section_h, FontSpec{"Haettenschweiler", 21.0 / 288 * H},
                                Color::rgb(220, 20, 30), 1.0 / 288 * H, Color{0, 0, 0, 1});
    fit_outlined(v.levelbadge, level_badge_width * v.W * 0.8, 0.5);
    v.levelbadge_group->insert(v.levelbadge.group);
}

void LuckySlots::show_wheel_for_level()
{
    const bool multiplied = m_game.stores.playerscores.level > 10;
    m_view.wheel->visible = m_view.paytable->visible = !multiplied;
    m_view.multiwheel->visible = m_view.paytablex->visible = multiplied;
}

void LuckySlots::open_overlay(const std::string& name)
{
    if (m_game.engine.scenes().registered(name))
        m_game.engine.scenes().show_overlay(name);
}

bool LuckySlots::is_current() const { return m_game.engine.scenes().current_scene_name() == "luckyslots"; }

void LuckySlots::jackpottick()
{
    const auto texts = jackpot_positions(m_game.stores.playerscores.progressive);
    for (std::size_t i = 0; i < 13; ++i)
        m_view.jackpot->positions[i]->set_text(texts[i]);
}

nlohmann::json LuckySlots::describe() const
{
    nlohmann::json frames = nlohmann::json::array(), symbols = nlohmann::json::array();
    for (const auto& cell : m_state.resultcells) {
        frames.push_back(cell.randomreel);
        symbols.push_back(std::string(reels::symbol_name(cell.symbol())));
    }
    // The frames and symbols follow the order of the cells, and the mode's name is copied from its
    // view into a string for the JSON value.
    return {{"linesplayed", m_state.linesplayed}, {"linewins", m_state.linewins}, {"bonusmarks", m_state.bonusmarks},
            {"totalwin", m_state.totalwin},       {"frames", frames},             {"symbols", symbols},
            {"state", std::string(machine_mode_name(m_state.mode))}};
}

} // namespace fg
