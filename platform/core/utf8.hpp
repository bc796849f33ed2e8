// Text as whole UTF-8 characters: cuts that never split a character, and repair of byte
// sequences that are not valid UTF-8, for anything that reaches a screen or a JSON answer.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace fg {

// The length in bytes of the valid UTF-8 character that starts at `at`, or 0 when the bytes
// there are not one (a stray continuation byte, an overlong form, a surrogate, a cut sequence).
std::size_t utf8_char_length(std::string_view text, std::size_t at);

// The longest prefix of whole characters that is at most `max_bytes` long.
std::string_view utf8_prefix(std::string_view text, std::size_t max_bytes);

// The text with every byte that does not begin a valid character replaced by U+FFFD.
std::string utf8_repaired(std::string_view text);

} // namespace fg
