#include "platform/display/text_fit.hpp"

#include "platform/core/code_points.hpp"
#include "platform/core/graphemes.hpp"

#include <algorithm>
#include <vector>

namespace fg {

namespace {

const std::string ellipsis = "\xE2\x80\xA6";

bool is_control(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x2028 || c == 0x2029; }
bool reads_as_space(char32_t c) { return c == '\t' || c == '\n' || c == '\r' || c == 0x2028 || c == 0x2029; }

std::string cut_with_ellipsis(std::string_view text, std::size_t bytes)
{
    std::string cut(text.substr(0, bytes));
    while (!cut.empty() && cut.back() == ' ')
        cut.pop_back();
    return cut + ellipsis;
}

} // namespace

std::string printable(std::string_view raw)
{
    const std::string text = utf8_repaired(raw);
    std::string out;
    out.reserve(text.size());
    for_each_code_point(text, [&out](char32_t c, std::string_view bytes) {
        if (reads_as_space(c))
            out += ' ';
        else if (!is_control(c))
            out += bytes;
    });
    return out;
}

FittedText fit_text(TextMeasure& measure, const std::string& text, const FontSpec& font, double max_width,
                    double floor_size)
{
    FittedText fitted{text, font};
    const double width = measure.measure(text, font).x;
    if (width <= max_width || text.empty())
        return fitted;
    const double floor = std::min(floor_size, font.size);
    // Glyph widths follow the size closely but not exactly (hinting): step down until it fits.
    for (double size = std::max(floor, font.size * max_width / width);; size = std::max(floor, size * 0.97)) {
        fitted.font.size = size;
        if (measure.measure(text, fitted.font).x <= max_width)
            return fitted;
        if (size <= floor)
            break;
    }
    // Too long even at the floor: cut at the text's own size instead, so that it is either
    // smaller or shorter, never both.
    fitted.font = font;
    // The longest prefix of whole user-perceived characters that fits with its ellipsis.
    const auto at = grapheme_boundaries(text);
    std::size_t fits = 0, too_long = at.size() - 1;
    while (too_long - fits > 1) {
        const std::size_t mid = (fits + too_long) / 2;
        if (measure.measure(cut_with_ellipsis(text, at[mid]), fitted.font).x <= max_width)
            fits = mid;
        else
            too_long = mid;
    }
    fitted.text = fits == 0 ? ellipsis : cut_with_ellipsis(text, at[fits]);
    return fitted;
}

} // namespace fg
