/*
 * Lays out the shop's panel and returns its buttons without handlers. The pieces go into the view
 * from back to front: a gold rectangle, the header and row bands that cover all but its rim, then
 * the close button. Vertical places come from the shared panel and band fractions, so the header
 * and rows join without gaps. Sizes follow the width, the height or the smaller of the two scales,
 * depending on the piece.
 */
#include "screens/shop/shop_panel.hpp"

#include "platform/display/image.hpp"
#include "platform/display/shapes.hpp"

#include <algorithm>
#include <string>

namespace fg {

namespace {

const Color dark_plum = Color::rgb(0x2e, 0x10, 0x42);
const Fill gold{Color::rgb(0xff, 0xe2, 0x8a), Color::rgb(0x7a, 0x4e, 0x0e)};
const Fill lavender{Color::rgb(0xf6, 0xef, 0xff), Color::rgb(0xd8, 0xc4, 0xf2)};
const Fill plum_row{Color::rgb(0x4b, 0x1a, 0x6e), Color::rgb(0x1e, 0x0a, 0x2b)};
const Fill green{Color::rgb(0x5c, 0xd6, 0x5a), Color::rgb(0x18, 0x86, 0x2a)};
const Fill light_green{Color::rgb(0x9a, 0xf2, 0x94), Color::rgb(0x3c, 0xb8, 0x4a)};

// The panel's height, 0.82 - 0.18 = 0.64, is exactly four bands of 0.16: the header and three
// rows. Change one of these values and the others must follow, or the bands no longer fill the
// frame.
constexpr double panel_left = 0.05, panel_width = 0.9, panel_top = 0.18, panel_bottom = 0.82;
constexpr double band_height = 0.16;
constexpr double frame_width = 0.005;
// The icons share one proportion; the credits coin is drawn square.
constexpr double icon_height = 0.1;
constexpr double icon_aspect = 52.0 / 38.0;

// A band spanning the panel's width from `top` to `top + height` (content units).
std::shared_ptr<RectShape> band(Group& view, double W, double top, double height, const Fill& fill)
{
    auto shape = view.insert(std::make_shared<RectShape>(panel_width * W, height));
    // Zero anchors make x and y the band's top left corner, so bands can be stacked by their tops.
    shape->anchor_x = shape->anchor_y = 0;
    shape->x = panel_left * W;
    shape->y = top;
    shape->fill = fill;
    return shape;
}

// The text is inserted without a position; the caller sets its place and, where needed, its
// anchors.
std::shared_ptr<Text> text(Group& view, TextMeasure& measure, const std::string& words, FontSpec font, Fill fill)
{
    return view.insert(std::make_shared<Text>(measure, words, std::move(font), std::move(fill)));
}

void build_frame(Group& view, double W, double H)
{
    // The rectangle reaches t beyond the panel on every side, and that margin is the rim left
    // showing. At W = 535 it is 2.675 units wide.
    const double t = frame_width * W;
    auto frame = view.insert(std::make_shared<RectShape>(panel_width * W + 2 * t,
                                                         (panel_bottom - panel_top) * H + 2 * t, t));
    frame->anchor_x = frame->anchor_y = 0;
    frame->x = panel_left * W - t;
    frame->id = "panel";
    frame->y = panel_top * H - t;
    frame->fill = gold;
    // The panel keeps its touches from the screen beneath.
    frame->on_touch = [](const TouchEvent&) { return true; };
}

void build_header(Group& view, TextMeasure& measure, double W, double H)
{
    band(view, W, panel_top * H, band_height * H, lavender);
    // The smaller size wins, so the title fits both ways: 535 by 288 gives min(36, 30) = 30, while
    // 400 by 288 gives about 26.9.
    auto title = text(view, measure, "Free Items", {"Marketing Script", std::min(36 * W / 535, 30 * H / 288)}, dark_plum);
    title->x = 0.5 * W;
    title->y = 0.245 * H;
    auto line = text(view, measure, "You can get these items for free if you watch an ad first.",
                     {"MyriadPro-Semibold", 12 * std::min(W / 535, H / 288)}, dark_plum);
    // The line stands on its lower edge, at 0.338 of the height, just above the header's end at
    // 0.18 + 0.16 = 0.34.
    line->anchor_y = 1;
    line->x = 0.5 * W;
    line->y = 0.338 * H;
}

std::shared_ptr<Button> free_button(Group& view, TextMeasure& measure, double H)
{
    Button::Look look;
    look.fill = green;
    look.pressed_fill = light_green;
    look.stroke = dark_plum;
    look.stroke_width = 1;
    // Half of the button's height of 0.084 * H, which makes its ends round.
    look.corner_radius = 0.042 * H;
    look.label = "FREE";
    look.font = {"MyriadPro-Black", 0.06 * H};
    return view.insert(std::make_shared<Button>(measure, 0.2 * H, 0.084 * H, look));
}

std::shared_ptr<Button> build_row(Group& view, TextMeasure& measure, double W, double H, int number,
                                  const ShopOffer& offer)
{
    // Rows count from 1 because the header takes the first band: row 1 starts at 0.34 * H and row
    // 3 at 0.66 * H, ending at the panel's bottom, 0.82 * H.
    const double top = (panel_top + band_height * number) * H;
    const double bottom = top + band_height * H;
    const double middle = (top + bottom) / 2;
    band(view, W, top, band_height * H, plum_row);
    // A thin dark-gold rule parts the row from the one above.
    band(view, W, top, 1, Color::rgb(0x7a, 0x4e, 0x0e));

    // The reward's name picks the square icon. At H = 288 the coin is 28.8 by 28.8, the other
    // icons about 39.4 by 28.8.
    const bool coin = offer.adbonus == "coins";
    auto icon = view.insert(std::make_shared<Image>(offer.icon, (coin ? 1 : icon_aspect) * icon_height * H,
                                                    icon_height * H));
    icon->x = 0.11 * W;
    icon->y = middle;

    const std::string n = std::to_string(number);
    auto title = text(view, measure, offer.title, {"MyriadPro-Semibold", 20 * std::min(W / 535, H / 288)}, Color{1, 1, 1, 1});
    title->id = "title" + n;
    title->anchor_x = title->anchor_y = 0;
    title->x = 0.17 * W;
    title->y = top + 0.012 * H;
    auto description =
        text(view, measure, offer.description, {"MyriadPro-Semibold", 12 * std::min(W / 535, H / 288)}, Color{1, 1, 1, 1});
    description->id = "desc" + n;
    description->anchor_x = 0;
    // The title hangs from the row's top and the description stands on its bottom, so each keeps
    // its margin whatever the font's height.
    description->anchor_y = 1;
    description->x = 0.17 * W;
    description->y = bottom - 0.018 * H;

    auto free = free_button(view, measure, H);
    free->id = "free" + n;
    // The x is the button's centre. Taking off half its width, 0.1 * H, holds the right edge at
    // 0.91 * W whatever the shape of the content area.
    free->x = 0.91 * W - 0.1 * H;
    free->y = middle;
    return free;
}

std::shared_ptr<Button> build_close(Group& view, TextMeasure& measure, double W, double H)
{
    Button::Look look;
    look.picture = "images/close.png";
    look.pressed_picture = "images/close_press.png";
    auto close = view.insert(std::make_shared<Button>(measure, 40 * W / 535, 40 * W / 535, look));
    close->id = "close";
    close->x = (panel_left + panel_width) * W;
    close->y = panel_top * H;
    return close;
}

} // namespace

ShopControls build_shop_panel(Group& view, TextMeasure& measure, double W, double H,
                              const std::array<ShopOffer, 3>& offers)
{
    build_frame(view, W, H);
    build_header(view, measure, W, H);
    ShopControls controls;
    // Row numbers start at 1 and the arrays at 0, so free[i] belongs to offers[i]; the caller
    // relies on that pairing to attach each reward.
    for (int row = 1; row <= 3; ++row)
        controls.free[row - 1] = build_row(view, measure, W, H, row, offers[row - 1]);
    controls.close = build_close(view, measure, W, H);
    return controls;
}

} // namespace fg
