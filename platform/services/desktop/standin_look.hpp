// The look shared by the desktop stand-ins: the game's own night-time Vegas colours, a
// modal card over a shade, labels, buttons and text wrapped to a width. Stand-ins draw
// in the stage's natives layer, above the game and below the alerts.
#pragma once
#include "platform/display/shapes.hpp"
#include "platform/display/text.hpp"
#include "platform/widgets/button.hpp"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fg::standin {

inline const Color deep_plum = Color::rgb(28, 8, 36);
inline const Color plum = Color::rgb(66, 20, 74);
inline const Color light_plum = Color::rgb(112, 42, 118);
inline const Color gold = Color::rgb(236, 192, 84);
inline const Color pale_gold = Color::rgb(255, 228, 150);
inline const Color cream = Color::rgb(250, 242, 226);
inline const Color magenta = Color::rgb(214, 52, 150);

// A modal card: a shade over the whole content area that takes every touch, and a
// gold-framed plum card of `card_w` × `card_h` in its centre with a title.
struct Card {
    std::shared_ptr<Group> view;
    double cx = 0;
    double cy = 0;
    double width = 0;
    double height = 0;
    double top() const { return cy - height / 2; }
    double bottom() const { return cy + height / 2; }
    double left() const { return cx - width / 2; }
    double right() const { return cx + width / 2; }
};

Card make_card(TextMeasure& measure, double content_w, double content_h, double card_w, double card_h,
               const std::string& title, Color shade);

std::shared_ptr<Text> add_label(Group& group, TextMeasure& measure, const std::string& text, double size,
                                Fill fill, double x, double y, const std::string& font = "MyriadPro-Semibold");

std::shared_ptr<Button> add_button(Group& group, TextMeasure& measure, const std::string& id,
                                   const std::string& label, double x, double y, double w, double h,
                                   std::function<void()> on_release);

// Lines of at most `max_width` content units, broken between words; a word longer than
// the width stands on its own line. At most `max_lines`: the last one then ends in "...".
std::vector<std::string> wrap(TextMeasure& measure, const std::string& text, const FontSpec& font,
                              double max_width, std::size_t max_lines);

// The text of an HTML fragment for showing: tags dropped, the common entities decoded.
std::string html_text(const std::string& html);

} // namespace fg::standin
