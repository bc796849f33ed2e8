// Fitting a line of text into a box: the font shrinks, down to a floor size, and when the
// text would still be too wide it keeps its size and is cut on whole user-perceived
// characters instead, ending with an ellipsis (which bidi puts where its reading ends). Control
// characters never reach the screen: tabs and line breaks read as spaces, the rest go.
#pragma once
#include "platform/display/painter.hpp"

#include <string>
#include <string_view>

namespace fg {

struct FittedText {
    std::string text;
    FontSpec font;
    bool operator==(const FittedText&) const = default;
};

// The text as it may be drawn: valid UTF-8 with no control characters.
std::string printable(std::string_view text);

// The largest rendering of `text` no wider than `max_width` (content units), with the font
// no smaller than `floor_size`; a text too wide at the floor is cut at the font's own size
// and ends with "…".
FittedText fit_text(TextMeasure& measure, const std::string& text, const FontSpec& font, double max_width,
                    double floor_size);

} // namespace fg
