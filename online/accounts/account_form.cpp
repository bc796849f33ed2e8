/*
 * Builds the form panel from the back to the front: gold frame, background, heading, one row per
 * entry, the round button, the message line and the close button. Positions are fractions of the
 * screen's W and H, and the panel's height grows with the number of rows while it stays centred.
 * The returned handles are for the caller to attach behaviour to; the one touch handler set
 * directly here is the frame's. The message line starts hidden and is then driven by show_message
 * and hide_message.
 */
#include "online/accounts/account_form.hpp"

#include "app/ui/close_button.hpp"
#include "platform/display/image.hpp"
#include "platform/display/shapes.hpp"

#include <algorithm>

namespace fg {

namespace {

const Fill gold_frame{Color::rgb(0xff, 0xe2, 0x8a), Color::rgb(0x7a, 0x4e, 0x0e)};
const Fill magenta_face{Color::rgb(0xff, 0x5c, 0xc0), Color::rgb(0xa0, 0x10, 0x60)};
const Fill magenta_pressed{Color::rgb(0xc0, 0x18, 0x78), Color::rgb(0x70, 0x08, 0x40)};
const Fill gold_letters{Color::rgb(0xff, 0xf7, 0xd6), Color::rgb(0xff, 0xe2, 0x8a)};
const Color lavender = Color::rgb(0xd8, 0xc4, 0xf2);
const Color success_green = Color::rgb(0x5c, 0xe6, 0x6a);
const Color failure_red = Color::rgb(0xff, 0x4d, 0x5e);

constexpr double panel_width = 0.8;  // of W
constexpr double row_step = 0.14;    // of H
constexpr double title_band = 0.08;  // of H, above the first row
constexpr double label_right = 0.41; // of W
constexpr double field_width = 0.26; // of W
constexpr double go_x = 0.79;        // of W

struct Panel {
    double top, bottom;
};

// Two rows give a height of 0.22 + 0.08 + 2 × 0.14 = 0.58 of H, so the panel runs from 0.21 to
// 0.79 of H. Heading, rows and message are placed from these two edges.
Panel build_panel(Group& view, double W, double H, std::size_t rows)
{
    const double height = (0.22 + title_band + row_step * static_cast<double>(rows)) * H;
    const Panel panel{(H - height) / 2, (H + height) / 2};
    // The frame is larger than the background by this much on each side, which leaves a gold rim
    // showing around it.
    const double t = 0.008 * W;
    auto frame = view.insert(std::make_shared<RectShape>(panel_width * W + 2 * t, height + 2 * t, 0.03 * W));
    frame->id = "panel";
    frame->fill = gold_frame;
    frame->x = W / 2;
    frame->y = H / 2;
    // The panel keeps its touches from the screen beneath.
    frame->on_touch = [](const TouchEvent&) { return true; };
    auto ground = view.insert(std::make_shared<Image>("images/buybg1.png", panel_width * W, height));
    ground->x = W / 2;
    ground->y = H / 2;
    return panel;
}

std::shared_ptr<TextField> build_row(Game& game, Group& view, const FormRow& row, double y)
{
    const double W = game._W, H = game._H;
    TextMeasure& measure = game.engine.text_measure();
    auto label = view.insert(std::make_shared<Text>(measure, row.label, FontSpec{"MyriadPro-Semibold", 15 * W / 535},
                                                    lavender));
    // Anchored at its right edge, so labels of different lengths all end at the same distance from
    // their fields.
    label->anchor_x = 1;
    label->x = label_right * W;
    label->y = y;
    auto field = view.insert(std::make_shared<TextField>(measure, field_width * W, 0.095 * H,
                                                         FontSpec{"MyriadPro-Semibold", 14 * W / 535}));
    field->id = row.id;
    field->secure = row.secure;
    // x is the field's centre: 0.41 + 0.015 + 0.13 = 0.555 of W, so the field spans 0.425 to 0.685
    // of W and ends left of the round button.
    field->x = (label_right + 0.015 + field_width / 2) * W;
    field->y = y;
    return field;
}

std::shared_ptr<Button> build_go(Game& game, Group& view, double y)
{
    const double W = game._W, H = game._H;
    const double side = 0.19 * H;
    Button::Look look;
    look.fill = magenta_face;
    look.pressed_fill = magenta_pressed;
    look.stroke = Color::rgb(0xd9, 0xa5, 0x2b);
    look.stroke_width = 0.008 * H;
    // Half the side as corner radius turns the square into a circle.
    look.corner_radius = side / 2;
    look.label = "GO!";
    look.font = {"MyriadPro-Black", 0.075 * H};
    look.label_fill = gold_letters;
    auto go = view.insert(std::make_shared<Button>(game.engine.text_measure(), side, side, look));
    go->id = "go";
    go->x = go_x * W;
    go->y = y;
    return go;
}

std::shared_ptr<Button> build_close(Game& game, Group& view, double top)
{
    const double W = game._W, side = close_button_side(game);
    // The centre lies a quarter of the side inside the corner, so the button sticks out of the
    // panel by another quarter.
    return make_close_button(game, view, (0.5 + panel_width / 2) * W - side / 4, top + side / 4);
}

} // namespace

AccountForm build_account_form(Game& game, Group& view, const std::string& title, const std::vector<FormRow>& rows)
{
    const double W = game._W, H = game._H;
    const Panel panel = build_panel(view, W, H, rows.size());
    AccountForm form;
    auto heading = view.insert(std::make_shared<Text>(game.engine.text_measure(), title,
                                                      FontSpec{"Marketing Script", std::min(28 * W / 535, 28 * H / 288)},
                                                      Fill{lavender, Color{1, 1, 1, 1}}));
    heading->id = "formtitle";
    heading->x = W / 2;
    heading->y = panel.top + 0.085 * H;
    const double first = panel.top + (0.13 + title_band) * H;
    for (std::size_t i = 0; i < rows.size(); ++i)
        form.fields.push_back(build_row(game, view, rows[i], first + row_step * H * static_cast<double>(i)));
    // Expects at least one row, and centres the button between the first and the last: with two
    // rows at 0.42 and 0.56 of H it sits at 0.49.
    form.go = build_go(game, view, first + row_step * H * static_cast<double>(rows.size() - 1) / 2);
    form.message = view.insert(std::make_shared<Text>(game.engine.text_measure(), "",
                                                      FontSpec{"MyriadPro-Semibold", 16 * W / 535}, success_green));
    form.message->id = "message";
    form.message->x = W / 2;
    form.message->y = panel.bottom - 0.08 * H;
    form.message->visible = false;
    form.close = build_close(game, view, panel.top);
    return form;
}

// Replaces whatever the line showed before, so a failure followed by a success needs no
// hide_message in between.
void show_message(Text& message, const std::string& words, bool success)
{
    message.set_text(words);
    message.fill = success ? success_green : failure_red;
    message.visible = true;
}

void hide_message(Text& message) { message.visible = false; }

} // namespace fg
