/*
 * Shows the player's new level, its bonus and the buttons for rating and sharing, over a slowly
 * turning sunburst. create reads the level from the loaded record and builds everything once; show
 * refreshes the notice and the Twitter button and starts the turning, which hide and destroy stop.
 * Positions and sizes are fractions of the screen's width and height, and much of the layout is
 * mirrored about the middle.
 */
#include "screens/levelup/levelup_overlay.hpp"

#include "app/ui/close_button.hpp"
#include "app/stores/comma_value.hpp"
#include "app/ui/outlined_text.hpp"
#include "online/sharing/outward_links.hpp"
#include "screens/levelup/multiplier_notice.hpp"

#include <algorithm>
#include <cmath>

namespace fg {

namespace {

const Color white = Color::rgb(255, 255, 255);
const Color dark_purple = Color::rgb(0x2a, 0x0a, 0x3e);
const Fill pale_lavender_to_white{Color::rgb(0xd8, 0xc4, 0xf2), white};
const Fill yellow_to_orange{Color::rgb(0xff, 0xe8, 0x3a), Color::rgb(0xff, 0x8a, 0x1c)};
const Fill purple_button{Color::rgb(0x9a, 0x45, 0xcc), Color::rgb(0x4b, 0x1a, 0x6e)};
const Fill purple_button_pressed{Color::rgb(0x5e, 0x22, 0x85), Color::rgb(0x2e, 0x10, 0x42)};

// A full turn takes 720 frames, so its duration depends on the frame rate: 12 seconds at 60 frames
// a second.
constexpr double sunburst_turn = 0.5; // degrees per frame, clockwise
// With both share buttons up, Facebook at 0.43 and Twitter at 0.57 lie evenly about 0.5, the
// height of Rate Us. Move one and the other has to follow.
constexpr double facebook_y = 0.43;
constexpr double facebook_alone_y = 0.5;
// The link buttons keep the pictures' proportions, sized to clear the bonus caption.
constexpr double button_width = 88.0 / 535;
// Height is a fraction of the screen's width too, which keeps the proportions on any screen: at W
// = 535 a button is 88 by 28.16.
constexpr double button_height = button_width * 32 / 100;

} // namespace

void LevelUpOverlay::create(Group& view)
{
    build_panel(view);
    build_numbers(view);
    build_texts(view);
    build_buttons(view);
    apply_twitter_availability();
}

void LevelUpOverlay::build_panel(Group& view)
{
    const double W = m_game._W, H = m_game._H;
    auto panel = view.insert(std::make_shared<Image>("images/bonusdialog2.png", 0.8 * W, 0.8 * H));
    panel->id = "panel";
    panel->x = W / 2;
    panel->y = H / 2;
    m_sunburst = view.insert(std::make_shared<Image>("images/sunburst.png", 0.5 * W, 0.5 * W * 480 / 854));
    m_sunburst->id = "levelupsunburst";
    m_sunburst->x = W / 2;
    m_sunburst->y = 0.46 * H;
}

void LevelUpOverlay::build_numbers(Group& view)
{
    const double W = m_game._W, H = m_game._H;
    TextMeasure& measure = m_game.engine.text_measure();
    // Number and bonus are fixed here, at creation; show renews only the notice from the record.
    const int level = m_game.stores.playerscores.level;
    auto number = outlinedText(measure, std::to_string(level), W / 2, 0.46 * H, {"MyriadPro-Black", 50 * H / 288},
                               pale_lavender_to_white, 3 * H / 288, dark_purple);
    fit_outlined(number, 0.3 * W);
    number.fill->id = "levelnumber";
    view.insert(number.group);

    const double side = close_button_side(m_game);
    auto close = make_close_button(m_game, view, 0.9 * W - side / 4, 0.1 * H + side / 4);
    close->on_release = [this] { m_game.engine.scenes().hide_overlay(); };

    // Sized by the width, but no taller than at the art's proportions, so that on wide screens
    // it stays clear of the level number beneath.
    const double heading_w = 0.3 * std::min(W, H * 535 / 288), heading_h = heading_w * 44 / 160;
    auto heading = view.insert(std::make_shared<Image>("images/lvup.png", heading_w, heading_h));
    heading->x = W / 2;
    // Hangs the picture from 0.2 H by its top edge. At 535 by 288 it is 160.5 by about 44 and ends
    // near 102; at 640 by 288 the height limit keeps that same size.
    heading->y = 0.2 * H + heading_h / 2;

    // The level is widened before the multiplication, so a very large one cannot overflow an int.
    // Level 12 shows a bonus of 1200.
    auto bonus = outlinedText(measure, comma_value(static_cast<long long>(level) * 100), W / 2, 0.7 * H,
                              {"MyriadPro-Black", 40 * H / 288}, yellow_to_orange, 2 * H / 288, dark_purple);
    fit_outlined(bonus, 0.5 * W);
    bonus.fill->id = "bonusamount";
    view.insert(bonus.group);
}

void LevelUpOverlay::build_texts(Group& view)
{
    const double W = m_game._W, H = m_game._H;
    const FontSpec font{"MyriadPro-Black", 16 * W / 535};
    auto caption = view.insert(
        std::make_shared<Text>(m_game.engine.text_measure(), "You get a level up bonus of:", font, white));
    caption->x = W / 2;
    caption->y = 0.6 * H;
    // Clear of the share buttons on the right, and of Rate Us as far on the left.
    const double buttons_left = 0.85 * W - button_width * W;
    // The text is centred, so its room is twice the distance from the middle to the buttons, less
    // a margin. At W = 535 the buttons begin at 366.75, which leaves 2 * 99.25 - 21.4 = 177.1.
    caption->fit_within(2 * (buttons_left - W / 2) - 0.04 * W);
    // The level passed here is a placeholder; show sets the line for the player's real level.
    m_notice = view.insert(std::make_shared<Text>(m_game.engine.text_measure(), multiplier_notice(11), font, white));
    m_notice->id = "notice";
    m_notice->x = W / 2;
    m_notice->y = 0.81 * H;
}

// Makes a picture button whose right edge stands at 0.85 W, whatever its width. Rate Us mirrors it
// with its left edge at 0.15 W. The caller attaches the action.
std::shared_ptr<Button> LevelUpOverlay::share_button(Group& view, const std::string& id, const std::string& picture,
                                                     const std::string& pressed, double y)
{
    const double W = m_game._W, H = m_game._H;
    const double w = button_width * W, h = button_height * W;
    Button::Look look;
    look.picture = picture;
    look.pressed_picture = pressed;
    auto button = view.insert(std::make_shared<Button>(m_game.engine.text_measure(), w, h, look));
    button->id = id;
    button->x = 0.85 * W - w / 2;
    button->y = y * H;
    return button;
}

void LevelUpOverlay::build_buttons(Group& view)
{
    const double W = m_game._W, H = m_game._H;
    const double w = button_width * W, h = button_height * W;
    Button::Look look;
    look.fill = purple_button;
    look.pressed_fill = purple_button_pressed;
    look.stroke = Color::rgb(0xff, 0xe2, 0x8a);
    look.stroke_width = 1;
    look.corner_radius = h / 2;
    look.label = "Rate Us";
    look.font = {"MyriadPro-Semibold", 0.42 * h};
    auto rate = view.insert(std::make_shared<Button>(m_game.engine.text_measure(), w, h, look));
    rate->id = "rateus";
    rate->x = 0.15 * W + w / 2;
    rate->y = 0.5 * H;
    rate->on_release = [this] { rate_us(m_game); };

    m_twitter = share_button(view, "twitter", "images/tw1.png", "images/tw2.png", 0.57);
    m_twitter->on_release = [this] { share_on_twitter(m_game); };
    m_facebook = share_button(view, "facebook", "images/fbs1.png", "images/fbs2.png", facebook_y);
    m_facebook->on_release = [this] { share_on_facebook(m_game); };
}

// Runs after build_buttons, since it needs both share buttons, and again at each show, so a change
// in availability is picked up. The Twitter button is hidden and disabled rather than left out,
// which lets it come back without rebuilding the view.
void LevelUpOverlay::apply_twitter_availability()
{
    const bool available = m_game.engine.services().forms->social_available("twitter");
    m_twitter->visible = available;
    m_twitter->set_enabled(available);
    m_facebook->y = (available ? facebook_y : facebook_alone_y) * m_game._H;
}

void LevelUpOverlay::show(Phase)
{
    m_notice->set_text(multiplier_notice(m_game.stores.playerscores.level));
    apply_twitter_availability();
    // A repeated show, as for a second phase, must not register another callback while one is
    // turning the picture.
    if (!m_turning.active())
        m_turning = m_game.engine.loop().frame_callbacks().add([this] {
            // Wraps at a full turn, 359.5 + 0.5 giving 0, so the angle does not grow for as long
            // as the screen is up.
            m_sunburst->rotation = std::fmod(m_sunburst->rotation + sunburst_turn, 360.0);
        });
}

void LevelUpOverlay::hide(Phase) { m_turning.remove(); }

// The callback captures this and uses the sunburst, so it has to be gone by now even if hide was
// not called first.
void LevelUpOverlay::destroy() { m_turning.remove(); }

} // namespace fg
