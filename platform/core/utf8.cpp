/*
 * One function decodes and validates a single character; the other two walk the text from the
 * front with it. Both take a length of 0 as one bad byte to step over, which keeps them moving
 * through damaged input.
 */
#include "platform/core/utf8.hpp"

namespace fg {

namespace {

bool continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

} // namespace

std::size_t utf8_char_length(std::string_view text, std::size_t at)
{
    if (at >= text.size())
        return 0;
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    char32_t code = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        code = lead & 0x07;
    } else {
        return 0;
    }
    // at is below the size here, so the subtraction cannot wrap.
    if (text.size() - at < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[at + i]);
        if (!continuation(byte))
            return 0;
        code = (code << 6) | (byte & 0x3F);
    }
    // Indexed by length: the smallest code point that needs that many bytes. The overlong pair C0
    // 80 decodes to 0, which is below 0x80, and is refused.
    constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    if (code < smallest[length] || surrogate || code > 0x10FFFF)
        return 0;
    return length;
}

std::string_view utf8_prefix(std::string_view text, std::size_t max_bytes)
{
    std::size_t end = 0;
    while (end < text.size()) {
        const std::size_t length = utf8_char_length(text, end);
        const std::size_t step = length == 0 ? 1 : length;
        // Tested before the step is taken, so a character that would cross the limit is left out
        // whole: a two-byte character with max_bytes 1 gives an empty prefix.
        if (end + step > max_bytes)
            break;
        end += step;
    }
    return text.substr(0, end);
}

std::string utf8_repaired(std::string_view text)
{
    std::string repaired;
    repaired.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = utf8_char_length(text, at);
        if (length == 0) {
            repaired += "\xEF\xBF\xBD";
            ++at;
        } else {
            repaired.append(text, at, length);
            at += length;
        }
    }
    return repaired;
}

} // namespace fg
