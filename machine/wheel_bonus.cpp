#include "machine/wheel_bonus.hpp"

#include "machine/credit_steps.hpp"
#include "machine/luckyslots.hpp"
#include "machine/reels/wheel_segments.hpp"

#include <cmath>

namespace fg {

namespace {

constexpr std::int64_t speed_up_ms = 2200;
constexpr std::int64_t slow_down_ms = 10000;

TweenProperty property(const std::shared_ptr<DisplayObject>& o, double DisplayObject::*field, double target)
{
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
    transitions.add(icon, {{get_scale, set_scale, 1.5}},
                    {.time = 500, .on_complete = [&transitions, icon, get_scale, set_scale] {
                         transitions.add(icon, {{get_scale, set_scale, 1.0}}, {.time = 500, .on_complete = {}});
                     }});
}

void WheelBonus::press()
{
    Game& g = m.game();
    MachineView& v = m.view();
    m_waiting_for_press = false;
    m_pulse.cancel();
    g.engine.loop().transitions().cancel_owner(v.bonusspin.get());
    v.bonusspin->x_scale = v.bonusspin->y_scale = 1;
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

void WheelBonus::spin()
{
    Game& g = m.game();
    int peak = m.rig().wheel_peak.value_or(0);
    if (peak)
        m.rig().wheel_peak.reset();
    else
        peak = g.engine.random().uniform(40, 70);
    const double top = peak / 10.0;
    auto owner = m.view().wheel->shared_from_this();
    auto& transitions = g.engine.loop().transitions();
    auto get = [this] { return m_speed; };
    auto set = [this](double s) { m_speed = s; };
    m_speed = 0;
    transitions.add(owner, {{get, set, top}},
                    {.time = speed_up_ms, .on_complete = [&transitions, owner, get, set] {
                         transitions.add(owner, {{get, set, 0.0}}, {.time = slow_down_ms, .on_complete = {}});
                     }});
}

void WheelBonus::rotatewheel()
{
    MachineView& v = m.view();
    Image& active = m.game().stores.playerscores.level < reels::multiplier_wheel_level ? *v.wheel : *v.multiwheel;
    active.rotation += m_speed;
    v.ring->rotation -= m_speed;
}

void WheelBonus::zoom_in()
{
    MachineView& v = m.view();
    const double W = v.W, H = v.H;
    const double z = (535 * H) / (408 * W);
    auto canvas = v.canvas;
    m.game().engine.loop().transitions().add(
        canvas,
        {property(canvas, &DisplayObject::x_scale, z), property(canvas, &DisplayObject::y_scale, z),
         property(canvas, &DisplayObject::x, (W - W * z) / 2)},
        {.time = 2000, .on_complete = {}});
    v.scroll->scroll_to(130.0 / 535 * W * z + 27.0 / 288 * H, 2000);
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
    const std::int64_t award = wheelaward();
    g.stores.save_playerscores();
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
    Image& active = p.level < reels::multiplier_wheel_level ? *v.wheel : *v.multiwheel;
    double rest = std::fmod(active.rotation, 360.0);
    if (rest < 0)
        rest += 360.0;
    active.rotation = rest;
    p.wheelrotation = rest;
    const std::int64_t value = reels::wheel_value(reels::segment_of_rotation(rest), p.level);
    const std::int64_t award = reels::wheel_award(rest, p.level, g.stores.upgradetime.doubleremainingtime > 0);
    m.show_win(m.state().totalwin + award);
    count_in(g, award, 1, value < 400 ? award + 1 : 0, [&g] { g.updatescores(); });
    return award;
}

void WheelBonus::stop()
{
    m_announce.cancel();
    m_pulse.cancel();
    m_slowed.cancel();
    m_zoom_back.cancel();
    m_rotating.remove();
}

} // namespace fg
