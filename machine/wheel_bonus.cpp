/*
 * Runs the wheel bonus as a chain of timers: ring and bell first, then a pulsing spin icon that
 * waits for one press, then 12200 ms of turning, then the award. The press fixes the whole travel,
 * so the resting angle and its award are worked out and saved as owed before the wheel has moved.
 * Frames then draw the angle as a function of the time since the press. When the time is up, the
 * wheel is put on its resting angle, the award is counted in and the machine zooms back, with the
 * frame callback running until that zoom ends.
 */
#include "machine/wheel_bonus.hpp"

#include "machine/credit_steps.hpp"
#include "machine/luckyslots.hpp"
#include "machine/reels/wheel_segments.hpp"

#include <algorithm>
#include <cmath>

namespace fg {

namespace {

constexpr std::int64_t speed_up_ms = 2200;
constexpr std::int64_t slow_down_ms = 10000;

Image& active_wheel(MachineView& v, int level) { return level < reels::multiplier_wheel_level ? *v.wheel : *v.multiwheel; }

TweenProperty property(const std::shared_ptr<DisplayObject>& o, double DisplayObject::*field, double target)
{
    // The accessors hold a raw pointer, so the object must outlive the tween.
    DisplayObject* raw = o.get();
    return {[raw, field] { return raw->*field; }, [raw, field](double v) { raw->*field = v; }, target};
}

} // namespace

void WheelBonus::startwheelbonus()
{
    Game& g = m.game();
    m.view().ring->visible = true;
    if (g.stores.gamesettings.GameMusic) {
        g.engine.audio().play("sounds/ding.mp3");
        g.engine.audio().play("sounds/bell.mp3");
    }
    // The wait follows the bell's length even when GameMusic is off, so the dialog comes at the
    // same moment either way: a 3000 ms bell opens it after 3500 ms.
    const int wait = g.engine.audio().length_ms("sounds/bell.mp3") + 500;
    m_announce = g.engine.loop().timers().add(wait, [this](int) { show_dialog(); });
}

void WheelBonus::show_dialog()
{
    Game& g = m.game();
    MachineView& v = m.view();
    if (g.engine.scenes().overlay_name())
        g.engine.scenes().hide_overlay(false);
    v.dialog->parent()->to_front(*v.dialog);
    v.dialog->visible = true;
    v.bonusspin->visible = true;
    v.bonusspin->rotation = 0;
    v.bonusspin->x_scale = v.bonusspin->y_scale = 1;
    if (g.stores.gamesettings.GameMusic)
        g.engine.audio().play("sounds/timersound.mp3", PlayMode::loop);
    pulse();
    m_pulse = g.engine.loop().timers().add(1000, [this](int) { pulse(); }, Timers::forever);
    // One press counts: press() clears this flag, and until the dialog hides a second later the
    // icon still takes touches without starting another spin.
    m_waiting_for_press = true;
    v.bonusspin->on_touch = [this](const TouchEvent& event) {
        if (event.phase == TouchPhase::began && m_waiting_for_press)
            press();
        return true;
    };
}

void WheelBonus::pulse()
{
    auto icon = m.view().bonusspin->shared_from_this();
    auto& transitions = m.game().engine.loop().transitions();
    DisplayObject* raw = icon.get();
    auto set_scale = [raw](double s) { raw->x_scale = raw->y_scale = s; };
    auto get_scale = [raw] { return raw->x_scale; };
    // Growing and shrinking take 500 ms each, which fills the 1000 ms between two beats of
    // m_pulse.
    transitions.add(icon, {{get_scale, set_scale, 1.5}},
                    {.time = 500, .on_complete = [&transitions, icon, get_scale, set_scale] {
                         transitions.add(icon, {{get_scale, set_scale, 1.0}}, {.time = 500, .on_complete = {}});
                     }});
}

bool WheelBonus::press_if_waiting()
{
    if (!m_waiting_for_press)
        return false;
    press();
    return true;
}

void WheelBonus::press()
{
    Game& g = m.game();
    MachineView& v = m.view();
    m_waiting_for_press = false;
    // The icon may be caught half grown, so the pulse's timer and its running tween go before the
    // scale is set back to 1; a tween left alive would go on writing the scale.
    m_pulse.cancel();
    g.engine.loop().transitions().cancel_owner(v.bonusspin.get());
    v.bonusspin->x_scale = v.bonusspin->y_scale = 1;
    // This silences everything, so it has to come before the sounds of the press are started.
    g.engine.audio().stop_all(); // the waiting loop
    if (g.stores.gamesettings.GameMusic)
        g.engine.audio().play("sounds/category.mp3");
    auto icon = v.bonusspin->shared_from_this();
    auto dialog = v.dialog;
    g.engine.loop().transitions().add(icon, {property(icon, &DisplayObject::rotation, 720)},
                                      {.time = 1000, .on_complete = [dialog] { dialog->visible = false; }});
    if (g.stores.gamesettings.SoundFX)
        g.engine.audio().play("sounds/20.mp3");
    m_rotating = g.engine.loop().frame_callbacks().add([this] { rotatewheel(); });
    spin();
    zoom_in();
    m_slowed = g.engine.loop().timers().add(speed_up_ms + slow_down_ms, [this](int) { finish(); });
    m_zoom_back = g.engine.loop().timers().add(speed_up_ms + slow_down_ms, [this](int) { zoom_out(); });
}

// Speed rises linearly from 0 to the peak over 2200 ms and falls linearly to 0 over the
// next 10000 ms; the wheel's position is the integral of that speed, so it is the same at
// any frame rate and ends exactly 366 × peak degrees on.
void WheelBonus::spin()
{
    Game& g = m.game();
    // A peak set in the rig serves one spin and is then cleared; with none, or 0, one is drawn
    // between 40 and 70. The unit is a tenth of a degree per frame at 60 frames a second, so 55
    // means 5.5 degrees a frame and a travel of 366 × 5.5 = 2013 degrees.
    int peak = m.rig().wheel_peak.value_or(0);
    if (peak)
        m.rig().wheel_peak.reset();
    else
        peak = g.engine.random().uniform(40, 70);
    m_peak = peak / 10.0;
    m_pressed_at = g.engine.loop().now();
    m_turned = 0;
    m_awarded = false;
    PlayerScores& p = g.stores.playerscores;
    m_start_rotation = active_wheel(m.view(), p.level).rotation;
    const double rest = reels::resting_rotation(m_start_rotation + turned_since_press(speed_up_ms + slow_down_ms));
    // From the press on the award is owed instead of the bonus pending: one save holds the
    // change, so the bonus is paid once whenever the game ends.
    m_award = g.credits.owe(reels::wheel_award(rest, p.level, g.stores.upgradetime.doubleremainingtime > 0));
    p.pendingwheel = 0;
    g.stores.save_playerscores();
}

// Adds the areas under the rising and the falling speed line. With a peak of 5 the top speed is
// 0.3 degrees per ms: after 2200 ms the wheel has turned 0.3 × 1100 = 330 degrees, after 12200 ms
// 0.3 × 6100 = 1830. Elapsed time is clamped to that span, so later calls give the same final
// value and spin() can ask for it in advance.
double WheelBonus::turned_since_press(std::int64_t elapsed) const
{
    constexpr double frames_per_ms = 60.0 / 1000;
    const double t = double(std::clamp<std::int64_t>(elapsed, 0, speed_up_ms + slow_down_ms));
    const double up = double(speed_up_ms), down = double(slow_down_ms);
    const double rising = std::min(t, up);
    const double falling = std::max(t - up, 0.0);
    const double speed_ms = m_peak * frames_per_ms; // degrees per ms at the peak
    return speed_ms * (rising * rising / (2 * up) + falling - falling * falling / (2 * down));
}

void WheelBonus::rotatewheel()
{
    MachineView& v = m.view();
    Image& active = active_wheel(v, m.game().stores.playerscores.level);
    const double turned = turned_since_press(m.game().engine.loop().now() - m_pressed_at);
    // The ring turns against the wheel and has no stored start angle, so it moves by just the
    // degrees added since the last call; once the travel is over that difference is 0.
    v.ring->rotation -= turned - m_turned;
    m_turned = turned;
    // Set from the start rather than added up, so the wheel rests exactly where the award
    // was measured at the press; once the award has set it to its resting angle, it stays.
    if (!m_awarded)
        active.rotation = m_start_rotation + turned;
}

void WheelBonus::zoom_in()
{
    MachineView& v = m.view();
    const double W = v.W, H = v.H;
    // From the pin's top to the ring's lower rim, the wheel fits the view above the banner
    // strip, centred in it; the machine shrinks no less than at the art's proportions.
    constexpr double wheel_top = 169.0 / 535, wheel_bottom = (391.5 + 341.0 / 2) / 535;
    const double span = (wheel_bottom - wheel_top) * W;
    // The stricter limit wins. With W 535 and H 288 the art's proportions give 0.706; a section
    // 262 high over a span of 393 gives 0.667, so z is 0.667.
    const double z = std::min((535 * H) / (408 * W), v.section_h / span);
    auto canvas = v.canvas;
    m.game().engine.loop().transitions().add(
        canvas,
        {property(canvas, &DisplayObject::x_scale, z), property(canvas, &DisplayObject::y_scale, z),
         property(canvas, &DisplayObject::x, (W - W * z) / 2)},
        {.time = 2000, .on_complete = {}});
    v.scroll->scroll_to(wheel_top * W * z - (v.section_h - span * z) / 2, 2000);
}

void WheelBonus::zoom_out()
{
    MachineView& v = m.view();
    auto canvas = v.canvas;
    m.game().engine.loop().transitions().add(
        canvas,
        {property(canvas, &DisplayObject::x_scale, 1), property(canvas, &DisplayObject::y_scale, 1),
         property(canvas, &DisplayObject::x, 0)},
        {.time = 3000, .on_complete = [this] {
             m_rotating.remove();
             m.view().ring->visible = false;
         }});
}

void WheelBonus::finish()
{
    Game& g = m.game();
    // The last frame may have been drawn a little before the timer fired, and wheelaward() reads
    // the angle from the wheel itself, so the wheel is first brought to the end of its travel.
    rotatewheel();
    const std::int64_t award = wheelaward();
    g.stores.save_playerscores();
    // The celebration needs the machine on screen; the award above is counted in regardless.
    if (m.is_current()) {
        m.state().mode = MachineMode::celebrating;
        m.celebration().startcelebration(m.celebration().random_banner(), m.state().totalwin + award);
    }
    m.celebration().endcelebration();
    m.view().scroll->scroll_to(796.0 / 535 * m.view().W, 3000);
}

std::int64_t WheelBonus::wheelaward()
{
    Game& g = m.game();
    MachineView& v = m.view();
    PlayerScores& p = g.stores.playerscores;
    Image& active = active_wheel(v, p.level);
    const double rest = reels::resting_rotation(active.rotation);
    active.rotation = rest;
    // The frame callback still runs during the zoom back; this flag keeps it from overwriting the
    // resting angle just set.
    m_awarded = true;
    p.wheelrotation = rest;
    const std::int64_t value = reels::wheel_value(reels::segment_of_rotation(rest), p.level);
    const std::int64_t award = reels::wheel_award(rest, p.level, g.stores.upgradetime.doubleremainingtime > 0);
    m.show_win(m.state().totalwin + award);
    // count_in needs a claim to work on, so an empty one is made when none is held from the press.
    if (!m_award)
        m_award = g.credits.owe(0);
    count_in(g, m_award, award, 1, value < 400 ? award + 1 : 0, [&g] { g.updatescores(); });
    m_award.reset();
    return award;
}

// The timers and the frame callback capture this, so they must be gone before the object is; the
// destructor calls this too.
void WheelBonus::stop()
{
    m_announce.cancel();
    m_pulse.cancel();
    m_slowed.cancel();
    m_zoom_back.cancel();
    m_rotating.remove();
}

} // namespace fg
