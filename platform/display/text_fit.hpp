// Fitting a line of text into a box: the font shrinks, down to a floor size, and when the
// text is still too wide it is cut on whole characters and ends with an ellipsis. Control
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
// no smaller than `floor_size`; a cut text ends with "…".
FittedText fit_text(TextMeasure& measure, const std::string& text, const FontSpec& font, double max_width,
                    double floor_size);

} // namespace fg
