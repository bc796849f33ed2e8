/*
 * Runs a spin of the reels from the press to the credited win. The pull takes the bet, moves the
 * level on, draws the result cells and evaluates them at once into m_drawn; the blur and the stop
 * timers then only reveal that result. When the third reel stops, the stored result starts the
 * wheel or a celebration or frees the controls, the winning lines flash and the owed credits are
 * counted in. The steps of the pull must keep their order, since later ones read the level and
 * cells that earlier ones left in the shared scores and machine state.
 */
#include "machine/spin_cycle.hpp"

#include "machine/credit_steps.hpp"
#include "machine/luckyslots.hpp"

#include <cmath>

namespace fg {

namespace {

// Fractions of the lower section's height, turned into canvas positions by section_y. The wrap
// limit is the middle row plus two pitches, 0.4253472 + 0.2523148 = 0.6776620, and wrap_back is
// four pitches, so a new row_pitch changes both.
constexpr double middle_row = 0.4253472;
constexpr double row_pitch = 0.1261574;
constexpr double hidden_above = 0.0833333;
constexpr double wraps_below = 0.6776620;
constexpr double wrap_back = 0.5046296;
constexpr double per_frame = 15.0 / 288;
// Counted from the pull. The third must stay the latest, because that stop ends the blur for all
// reels and pays the spin.
constexpr std::int64_t reel_stop_ms[3] = {1700, 2300, 2820};

std::shared_ptr<DisplayObject> shared(DisplayObject& o) { return o.shared_from_this(); }

// A transition of one numeric property of a display object.
void tween(Game& game, const std::shared_ptr<DisplayObject>& o, double DisplayObject::*property, double target,
           std::int64_t time, std::function<void()> done = {})
{
    DisplayObject* raw = o.get();
    game.engine.loop().transitions().add(
        o, {{[raw, property] { return raw->*property; }, [raw, property](double v) { raw->*property = v; }, target}},
        {.time = time, .on_complete = std::move(done)});
}

} // namespace

// The first row that fits decides, by a bound that grows with the level or by an exact amount. At
// level 3 a win of 10 misses 2 x 3 = 6 but fits 5 x 3 = 15, giving 624; at level 1 a win of 100
// exceeds the first four bounds and matches the fourth row exactly, giving 826.
int winsoundlength(std::int64_t w, int level)
{
    struct Row {
        std::int64_t per_level;
        std::int64_t exactly;
        int ms;
    };
    constexpr Row rows[] = {{2, 25, 431},   {5, 50, 624},   {8, 75, 826},    {10, 100, 826},
                            {12, 125, 1018}, {15, 150, 1220}, {18, 175, 1415}};
    for (const Row& r : rows)
        if (w <= r.per_level * level || w == r.exactly)
            return r.ms;
    return 1608; // up to 20 × level, or 200 and more
}

bool SpinCycle::credits_cover_bet() const
{
    const Game& g = m.game();
    return g.stores.playerscores.totalcredits >= std::int64_t(m.state().linesplayed) * g.stores.playerscores.level;
}

void SpinCycle::spin_pressed()
{
    if (!credits_cover_bet())
        return out_of_credits();
    pull();
    interstitial_windows();
}

void SpinCycle::betmax()
{
    // Set before the credits are checked, because the check prices the bet by linesplayed; the
    // five lines stay selected when the credits fall short.
    m.state().linesplayed = 5;
    m.showlines();
    if (!credits_cover_bet())
        return out_of_credits();
    pull();
}

void SpinCycle::out_of_credits()
{
    Game& g = m.game();
    g.engine.alerts().show({"Out of Credits",
                            "You do not have enough credits to play. Buy more credits now or wait to collect your bonus.",
                            {"OK", "Buy More"}},
                           [&g](int button) {
                               if (button == 2 && g.engine.scenes().registered("shop"))
                                   g.engine.scenes().show_overlay("shop");
                           });
}

void SpinCycle::pull()
{
    Game& g = m.game();
    Audio& audio = g.engine.audio();
    // Loading a sound means knowing it; the later ones are known once the spin sound has played.
    for (const char* early : {"sounds/bell.mp3", "sounds/ding.mp3", "sounds/timersound.mp3"})
        audio.length_ms(early);
    const int spin_length = audio.length_ms("sounds/spin2.mp3");
    g.engine.loop().timers().add(std::max(1, spin_length), [&audio](int) {
        for (const char* later : {"sounds/category.mp3", "sounds/20.mp3", "sounds/superwin.mp3", "sounds/dailybonus.mp3"})
            audio.length_ms(later);
    });
    if (g.stores.gamesettings.SoundFX)
        audio.play("sounds/spin2.mp3");
    m.state().totalwin = 0;
    m.show_win(0);
    // The bet goes before the level step, so a spin that reaches a new level is charged at the old
    // one while owe_line_wins evaluates at the new one: five lines going from level 10 to 11 cost
    // 50, and three bar3 on a line then pay 20 x 11 = 220.
    take_bet();
    level_progress();
    m.set_controls(false);
    m.state().mode = MachineMode::spinning;
    draw_new_spin();
    owe_line_wins();
    hide_strokes();
    m.state().linewins = {};
    m.state().bonusmarks = {};
    cancel_flashes();
    m_hide_again = g.engine.loop().timers().add(10, [this](int) { hide_strokes(); });
    for (int reel = 0; reel < 3; ++reel)
        m_reel_stops[std::size_t(reel)] =
            g.engine.loop().timers().add(reel_stop_ms[reel], [this, reel](int) { stop_reel(reel + 1); });
    start_reels();
    g.stores.save_playerscores();
}

void SpinCycle::take_bet()
{
    Game& g = m.game();
    const int level = g.stores.playerscores.level;
    const std::int64_t cost = std::int64_t(m.state().linesplayed) * level;
    g.credits.run(-cost, level <= 39 ? 1 : level, [&g] { g.updatescores(); });
}

void SpinCycle::level_progress()
{
    PlayerScores& p = m.game().stores.playerscores;
    // Kept in whole hundredths, so that a level is exactly a hundred spins.
    p.levelprogress = std::round((p.levelprogress + 0.01) * 100) / 100;
    m.updatescores();
    if (p.levelprogress >= 1)
        level_up();
}

void SpinCycle::level_up()
{
    Game& g = m.game();
    PlayerScores& p = g.stores.playerscores;
    p.levelprogress = 0;
    p.level += 1;
    m.updatescores();
    m.refresh_badge();
    m.showlines();
    // Lets the four windows of interstitial_windows open again on the new level.
    m.state().interstitialshown = {};
    m.show_wheel_for_level();
    const int spin_length = g.engine.audio().length_ms("sounds/spin2.mp3");
    const std::int64_t bonus = std::int64_t(p.level) * 100;
    // Owed at once from the raised level, so reaching level 5 owes 500, but paid only after the
    // spin sound's length. The timer's copy of the handle keeps it alive until then.
    auto owed = g.credits.owe(bonus);
    g.engine.loop().timers().add(std::max(1, spin_length), [&g, owed, bonus](int) {
        if (g.stores.gamesettings.GameMusic)
            g.engine.audio().play("sounds/dailybonus.mp3");
        if (g.engine.scenes().registered("levelup"))
            g.engine.scenes().show_overlay("levelup");
        g.credits.pay(*owed, bonus);
        g.stores.save_playerscores();
        g.updatescores();
    });
}

// Measured now with the jackpot and the boosts of this instant, and paid as measured. A
// drawn jackpot is won from this instant too, and a drawn wheel bonus is pending, so that
// the pull's save keeps them whatever happens to the game before the reels stop.
void SpinCycle::owe_line_wins()
{
    const MachineState& s = m.state();
    Stores& stores = m.game().stores;
    PlayerScores& p = stores.playerscores;
    m_drawn = reels::evaluatespin(
        s.resultcells, {s.linesplayed, p.level, stores.upgradetime.doubleremainingtime > 0, p.progressive});
    m_line_wins = m.game().credits.owe(m_drawn.totalwin);
    if (m_drawn.jackpot)
        p.jackpot = 1;
    if (m_drawn.outcome == reels::Outcome::wheel)
        p.pendingwheel = 1;
}

void SpinCycle::draw_new_spin()
{
    MachineView& v = m.view();
    RandomSource& random = m.game().engine.random();
    for (auto& cell : v.cells)
        cell->visible = false;
    // The strips take their random numbers before the cells do, so swapping the two draws would
    // change the results a source with a fixed sequence gives.
    const reels::BlurStrips strips = reels::randomrandomize(random);
    for (std::size_t reel = 0; reel < 3; ++reel)
        for (std::size_t i = 0; i < 6; ++i)
            v.blur[reel][i]->frame = strips[reel][i];
    // Rigged frames serve a single spin: they are cleared on use, and the next pull draws at
    // random unless new ones are set.
    if (m.rig().frames) {
        m.state().resultcells = *m.rig().frames;
        m.rig().frames.reset();
    } else {
        m.state().resultcells = reels::randomize(random);
    }
    set_cells(v, m.state().resultcells);
}

void SpinCycle::start_reels()
{
    MachineView& v = m.view();
    for (std::size_t reel = 0; reel < 3; ++reel) {
        m_reel_moving[reel] = true;
        for (std::size_t i = 0; i < 6; ++i) {
            // The first sprite starts one pitch below the middle, at 0.5515046, and the sixth four
            // pitches above it, at -0.0792824, which is also where a wrapped sprite returns.
            m_blur_rows[reel][i] = middle_row + (2.0 - double(i + 1)) * row_pitch;
            v.blur[reel][i]->y = v.section_y(m_blur_rows[reel][i]);
            v.blur[reel][i]->visible = true;
        }
    }
    // Removing the earlier callback keeps a single one running; two would move the strips twice
    // per frame.
    m_blur_motion.remove();
    m_blur_motion = m.game().engine.loop().frame_callbacks().add([this] { move_blur(); });
}

void SpinCycle::move_blur()
{
    MachineView& v = m.view();
    for (std::size_t reel = 0; reel < 3; ++reel) {
        if (!m_reel_moving[reel])
            continue;
        for (std::size_t i = 0; i < 6; ++i) {
            double& row = m_blur_rows[reel][i];
            v.blur[reel][i]->visible = row >= hidden_above;
            // The step is per frame, not per elapsed time. From 0.5515 a sprite reaches 0.7078 in
            // three steps, past the limit, and the next frame puts it at -0.0793.
            if (row > wraps_below)
                row = middle_row - wrap_back;
            else
                row += per_frame;
            v.blur[reel][i]->y = v.section_y(row);
        }
    }
}

void SpinCycle::stop_reel(int reel)
{
    MachineView& v = m.view();
    Game& g = m.game();
    const auto r = std::size_t(reel - 1);
    m_reel_moving[r] = false;
    for (auto& sprite : v.blur[r])
        sprite->visible = false;
    for (std::size_t c = r * 3; c < r * 3 + 3; ++c) {
        auto cell = v.cells[c];
        cell->visible = true;
        // Read before the bounce and restored by its second half, so the cell must be at rest here
        // or it would settle in the wrong place.
        const double rest = cell->y;
        auto object = shared(*cell);
        tween(g, object, &DisplayObject::y, rest + 10.0 / 288 * v.H, 150,
              [&g, object, rest] { tween(g, object, &DisplayObject::y, rest, 150); });
    }
    if (reel == 3) {
        m_blur_motion.remove();
        third_reel_stopped();
    }
}

void SpinCycle::third_reel_stopped()
{
    Game& g = m.game();
    MachineState& s = m.state();
    PlayerScores& p = g.stores.playerscores;
    // The pull's result is used as stored; evaluating again could differ, since the doubling time
    // may have run out while the reels turned.
    const reels::SpinResult& result = m_drawn;
    s.linewins = result.linewins;
    s.bonusmarks = result.bonusmarks;
    s.totalwin = result.totalwin;
    if (result.jackpot) {
        p.jackpot = 1;
        g.stores.save_playerscores();
    }
    m.show_win(s.totalwin);
    switch (result.outcome) {
    case reels::Outcome::wheel:
        s.mode = MachineMode::wheel;
        m.wheel().startwheelbonus();
        break;
    case reels::Outcome::jackpot:
        s.mode = MachineMode::celebrating;
        m.celebration().startcelebration(BannerKind::jackpot, s.totalwin);
        m.celebration().endcelebration();
        break;
    default:
        m.set_controls(true);
        break;
    }
    const bool bonusmark = result.outcome == reels::Outcome::wheel ||
                           std::any_of(s.bonusmarks.begin(), s.bonusmarks.end(), [](int b) { return b != 0; });
    if (s.totalwin > 0 && !bonusmark && s.totalwin < reels::jackpot_size_win)
        play_win_sound();
    flash_winning_lines();
    // A big win has already passed the default case above, so its controls were freed before this
    // celebration takes over the mode.
    if (result.outcome == reels::Outcome::big && m.is_current()) {
        s.mode = MachineMode::celebrating;
        m.celebration().startcelebration(m.celebration().random_banner(), s.totalwin);
        m.celebration().endcelebration();
    }
    credit_win();
}

void SpinCycle::play_win_sound()
{
    Game& g = m.game();
    MachineState& s = m.state();
    s.winsoundlength = winsoundlength(s.totalwin, g.stores.playerscores.level);
    if (g.stores.gamesettings.SoundFX)
        g.engine.audio().play("sounds/winbegin4.mp3", PlayMode::cut, s.winsoundlength);
    // The closing sound starts as the cut one ends, and the setting is read again then, so turning
    // effects off in between silences it.
    g.engine.loop().timers().add(s.winsoundlength, [&g](int) {
        if (g.stores.gamesettings.SoundFX)
            g.engine.audio().play("sounds/winend.mp3");
    });
}

void SpinCycle::flash_winning_lines()
{
    Game& g = m.game();
    MachineState& s = m.state();
    for (std::size_t i = 0; i < std::size_t(s.linesplayed); ++i) {
        // A line with the bonus on reel 3 pays 0 but still flashes through its mark.
        if (s.linewins[i] <= 0 && s.bonusmarks[i] == 0)
            continue;
        // The line flashes to 0.6, the frames of its cells with it at full brightness.
        std::vector<std::pair<std::shared_ptr<DisplayObject>, double>> lit{{shared(*m.view().strokes[i]), 0.6}};
        for (int cell : reels::paylines[i])
            lit.emplace_back(shared(*m.view().highlights[std::size_t(cell - 1)]), 1.0);
        for (auto& lit_object : lit) {
            lit_object.first->visible = true;
            lit_object.first->alpha = 0;
        }
        auto flash = [&g, lit] {
            for (const auto& [object, peak] : lit)
                tween(g, object, &DisplayObject::alpha, peak, 400,
                      [&g, faded = object] { tween(g, faded, &DisplayObject::alpha, 0, 400); });
        };
        flash();
        // A flash takes 400 ms up and 400 ms down, so a period of 800 starts the next as the last
        // ends.
        m_flashes[i] = g.engine.loop().timers().add(800, [flash](int) { flash(); }, Timers::forever);
    }
}

void SpinCycle::credit_win()
{
    Game& g = m.game();
    const int level = g.stores.playerscores.level;
    const std::int64_t w = m.state().totalwin;
    if (!m_line_wins)
        m_line_wins = g.credits.owe(0);
    if (level <= 10)
        count_in(g, m_line_wins, w, 1, 400, [&g] { g.updatescores(); });
    else
        count_in(g, m_line_wins, w, level, 400 * std::int64_t(level), [&g] { g.updatescores(); });
    m_line_wins.reset();
}

void SpinCycle::interstitial_windows()
{
    const double lp = m.game().stores.playerscores.levelprogress;
    const std::pair<double, double> windows[4] = {{0.2, 0.45}, {0.45, 0.7}, {0.7, 0.95}, {0.95, 1.0}};
    for (std::size_t i = 0; i < 4; ++i) {
        // Both bounds are exclusive and progress moves in hundredths: 0.21 to 0.44 falls in the
        // first window, exactly 0.45 in none, 0.46 in the second. The mark limits each window to
        // one showing per level.
        if (lp > windows[i].first && lp < windows[i].second && !m.state().interstitialshown[i]) {
            auto& network = *m.game().engine.services().interstitials;
            network.show();
            network.cache();
            m.state().interstitialshown[i] = true;
        }
    }
}

void SpinCycle::cancel_flashes()
{
    // This stops only the repeats; a fade under way is ended by hide_strokes, so the pull calls
    // both.
    for (auto& flash : m_flashes)
        flash.cancel();
}

void SpinCycle::hide_strokes()
{
    for (auto& stroke : m.view().strokes) {
        stroke->visible = false;
        m.game().engine.loop().transitions().cancel_owner(stroke.get());
    }
    for (auto& frame : m.view().highlights) {
        frame->visible = false;
        m.game().engine.loop().transitions().cancel_owner(frame.get());
    }
}

// Ends the callbacks that reach back into this object, and the flashes. The level bonus timer is
// left running; it captures the game rather than this object, so it can still pay.
void SpinCycle::stop()
{
    m_blur_motion.remove();
    for (auto& t : m_reel_stops)
        t.cancel();
    cancel_flashes();
    m_hide_again.cancel();
}

} // namespace fg
