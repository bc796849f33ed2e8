// The characters of a UTF-8 text as code points, each with the bytes that spell it.
// Bytes that do not begin a valid character come one at a time as U+FFFD.
#pragma once
#include "platform/core/utf8.hpp"

#include <string_view>

namespace fg {

template <class Visit> void for_each_code_point(std::string_view text, Visit visit)
{
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = utf8_char_length(text, i);
        if (length == 0) {
            visit(char32_t{0xFFFD}, text.substr(i, 1));
            ++i;
            continue;
        }
        const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
        char32_t c = length == 1 ? byte(0) : byte(0) & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k)
            c = (c << 6) | (byte(k) & 0x3F);
        visit(c, text.substr(i, length));
        i += length;
    }
}

} // namespace fg
