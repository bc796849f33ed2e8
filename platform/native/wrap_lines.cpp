/*
 * Fills each line with as many words as the width takes, and cuts a word only when it is too wide
 * by itself. Words are read by stream extraction, so line breaks and runs of spaces in the text
 * become single spaces.
 */
#include "platform/native/wrap_lines.hpp"

#include "platform/core/utf8.hpp"

#include <sstream>

namespace fg {

namespace {

// The longest start of `word` (whole characters, at least one) that fits the width.
std::size_t fitting_bytes(TextMeasure& measure, const std::string& word, const FontSpec& font, double width)
{
    std::size_t fits = 0;
    for (std::size_t at = 0; at < word.size();) {
        const std::size_t length = std::max<std::size_t>(1, utf8_char_length(word, at));
        // The first character is accepted unmeasured, so a cut removes at least one and the
        // caller's loop moves on even at a tiny width.
        if (fits > 0 && measure.measure(word.substr(0, at + length), font).x > width)
            break;
        at += length;
        fits = at;
    }
    return fits;
}

} // namespace

std::vector<std::string> wrap_lines(TextMeasure& measure, const std::string& text, const FontSpec& font, double width)
{
    std::vector<std::string> lines;
    std::string line;
    std::istringstream words(text);
    std::string word;
    while (words >> word) {
        const std::string longer = line.empty() ? word : line + " " + word;
        if (measure.measure(longer, font).x <= width) {
            line = longer;
            continue;
        }
        if (!line.empty())
            lines.push_back(line);
        line.clear();
        while (measure.measure(word, font).x > width) {
            const std::size_t cut = fitting_bytes(measure, word, font, width);
            lines.push_back(word.substr(0, cut));
            word.erase(0, cut);
        }
        // The rest of a cut word starts the next line, where following words may join it.
        line = word;
    }
    // Empty text still yields one empty line.
    if (!line.empty() || lines.empty())
        lines.push_back(line);
    return lines;
}

} // namespace fg
