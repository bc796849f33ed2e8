/*
 * Stages a win from a sunburst, coins, a banner and an amount, which the engine's timers and
 * transitions then move. startcelebration locks the controls, replaces the last banner and sets
 * everything going; endcelebration is a separate call that hides the pictures and unlocks the
 * controls after its delay. The banner's growth also sets the amount's size and place, while a
 * transition of its own counts the digits up.
 */
#include "machine/celebration.hpp"

#include "app/stores/comma_value.hpp"
#include "platform/display/shapes.hpp"

#include <cmath>

namespace fg {

namespace {

// Sizes are shares of the view at full scale. At 1070 wide the super win picture measures 697 /
// 535 * 1070 = 1394, wider than the view, but it only grows to 0.6 of that, about 836.
struct BannerLook {
    const char* picture;
    double width_of_w;
    double height_of_h;
};

BannerLook look_of(BannerKind kind)
{
    switch (kind) {
    case BannerKind::super_win:
        return {"images/superwin.png", 697.0 / 535, 93.0 / 288};
    case BannerKind::jackpot:
        return {"images/jackpot.png", 809.0 / 535, 267.0 / 288};
    // Leaves the switch for the shared return below, so a value outside the enumerators gets a
    // picture too.
    case BannerKind::big_win:
        break;
    }
    return {"images/bigwin.png", 642.0 / 535, 121.0 / 288};
}

} // namespace

Celebration::Celebration(Game& game, Group& layer, std::function<void(bool)> set_controls)
    : m_game(game), m_layer(layer), m_set_controls(std::move(set_controls)),
      m_emitter(createEmitter(game, 90, 3, 1200, 1, 0, "", 0, 0))
{
}

Celebration::~Celebration()
{
    // The timers' callbacks capture `this`, so they must be stopped before the members go.
    clear_timers();
    remove_banner();
}

void Celebration::remove_banner()
{
    if (m_banner)
        m_banner->remove_self();
    if (m_amount.group)
        m_amount.group->remove_self();
    // Empty pointers make a second call do nothing and let the timer in endcelebration skip what
    // is gone.
    m_banner.reset();
    m_amount = {};
}

void Celebration::clear_timers()
{
    m_spraystyletimer.cancel();
    for (auto& burst : m_bursts)
        burst.cancel();
    m_bursts.clear();
    m_end.cancel();
}

BannerKind Celebration::random_banner()
{
    return m_game.engine.random().uniform(1, 2) == 1 ? BannerKind::big_win : BannerKind::super_win;
}

void Celebration::startcelebration(BannerKind kind, std::int64_t amount)
{
    const double W = m_game._W, H = m_game._H;
    m_set_controls(false);
    if (m_sunburst)
        m_sunburst->remove_self();
    remove_banner();
    m_sunburst = m_layer.insert(std::make_shared<Image>("images/sunburst.png", 854.0 / 535 * W, 480.0 / 288 * H));
    m_sunburst->id = "sunburst";
    m_sunburst->x = W / 2;
    m_sunburst->y = H / 2;
    if (!m_coins)
        m_coins = m_layer.insert(std::make_shared<Group>());
    // The coins' group is kept from one celebration to the next, while the sunburst has just been
    // inserted anew above it; without this the coins would fly behind the sunburst.
    m_layer.to_front(*m_coins);
    if (m_game.stores.gamesettings.GameMusic)
        m_game.engine.audio().play("sounds/superwin.mp3");
    spray();
    const BannerLook look = look_of(kind);
    const auto& overlay = m_game.engine.scenes().overlay_name();
    // Only the banner and its amount move to the globals; the sunburst and the coins stay in
    // m_layer.
    Group& layer = overlay && *overlay == "levelup" ? m_game.engine.stage().globals() : m_layer;
    m_banner = layer.insert(std::make_shared<Image>(look.picture, look.width_of_w * W, look.height_of_h * H));
    m_banner->id = "banner";
    m_banner->x = W / 2;
    m_banner->y = H / 2;
    m_banner->x_scale = m_banner->y_scale = 0.3;
    // Comes after the banner's insertion, so that the amount lies above it, and before `grow`,
    // which needs the new group.
    show_amount(layer, amount);
    auto banner = m_banner;
    auto amount_group = m_amount.group;
    const double below = look.height_of_h * H * 0.5;
    auto grow = [b = banner.get(), a = amount_group.get(), below, H](double s) {
        b->x_scale = b->y_scale = s;
        a->x_scale = a->y_scale = s / 0.6;
        // The amount hangs under the banner's lower edge, centred like it.
        a->x = b->x * (1 - a->x_scale);
        // The texts stand at (W / 2, H / 2) inside the group, so the scaled centre is subtracted
        // to bring them to the wanted point. With H = 288 and a super win at s = 0.6, the banner's
        // edge is at 144 + 27.9 = 171.9, the amount's centre at 189.18 and the group's y at 45.18.
        a->y = (H / 2 + below * s + 0.06 * H) - a->y_scale * (H / 2);
    };
    // Places the amount for the starting scale at once, without waiting for the transition's first
    // step.
    grow(0.3);
    auto& transitions = m_game.engine.loop().transitions();
    transitions.add(banner, {{[b = banner.get()] { return b->x_scale; }, grow, 0.6}}, {.time = 6000, .on_complete = {}});
    auto sun = m_sunburst;
    transitions.add(sun, {{[s = sun.get()] { return s->rotation; }, [s = sun.get()](double r) { s->rotation = r; }, 300}},
                    {.time = 6000, .on_complete = {}});
}

void Celebration::show_amount(Group& layer, std::int64_t amount)
{
    const double W = m_game._W, H = m_game._H;
    // At H = 640 the outline is 4.4 wide, which makes 4 steps and 9 * 9 = 81 copies beside the
    // fill.
    m_amount = outlinedText(m_game.engine.text_measure(), "$0", W / 2, H / 2, {"MyriadPro-Black", 0.11 * H},
                            Fill{Color::rgb(255, 247, 190), Color::rgb(255, 180, 40)}, 2.0 * H / 288,
                            Color::rgb(60, 10, 50));
    m_amount.fill->id = "banneramount";
    fit_outlined(m_amount, 0.9 * W, 0.5);
    // A dark plate under the digits keeps them readable over whatever lies beneath.
    auto plate = std::make_shared<RectShape>(0.2 * W, 0.15 * H, 0.04 * H);
    plate->x = W / 2;
    plate->y = H / 2;
    plate->fill = Color::rgb(40, 8, 40, 0.85);
    plate->stroke = Color::rgb(255, 214, 90);
    plate->stroke_width = 1.5 * H / 288;
    // Index 0 puts the plate beneath the copies already in the group.
    m_amount.group->insert_at(0, plate);
    layer.insert(m_amount.group);
    // The amount counts up from nothing over two seconds.
    auto shown = std::make_shared<double>(0);
    // The counting callback holds the group, the plate and the running value by shared pointer, so
    // they last as long as it does.
    const auto copies = m_amount.group;
    m_game.engine.loop().transitions().add(
        copies,
        {{[shown] { return *shown; },
          [shown, copies, plate, H](double v) {
              *shown = v;
              const std::string words = "$" + comma_value(std::llround(v));
              double width = 0;
              for (const auto& child : copies->children())
                  if (auto* copy = dynamic_cast<Text*>(child.get())) {
                      copy->set_text(words);
                      // All copies have the same text and font, so the last one's width serves for
                      // the plate, which adds 0.04 * H on either side.
                      width = copy->width();
                  }
              plate->set_size(width + 0.08 * H, plate->height());
          },
          double(amount)}},
        {.time = 2000, .on_complete = {}});
}

void Celebration::spray()
{
    // Six bursts, one every 150 ms, each of twenty coins, one every 50 ms.
    m_spraystyletimer = m_game.engine.loop().timers().add(150, [this](int) {
        // The point is drawn once per burst, so its twenty coins scatter around one spot. Bursts
        // overlap: the sixth starts at 900 ms, and each takes 1000 ms.
        RandomSource& random = m_game.engine.random();
        const int x = random.uniform(0, static_cast<int>(m_game._W));
        const int y = random.uniform(static_cast<int>(30.0 / 288 * m_game._H), static_cast<int>(m_game._H));
        m_bursts.push_back(m_game.engine.loop().timers().add(50, [this, x, y](int) {
            if (m_coins)
                m_emitter->emit(*m_coins, x, y);
        }, 20));
    }, 6);
}

void Celebration::endcelebration()
{
    // The pictures are hidden but stay in their groups; the next startcelebration removes them.
    m_end = m_game.engine.loop().timers().add(4100, [this](int) {
        if (m_banner)
            m_banner->visible = false;
        if (m_amount.group)
            m_amount.group->visible = false;
        if (m_sunburst)
            m_sunburst->visible = false;
        m_set_controls(true);
    });
}

} // namespace fg
