// The name shown in the options' account area: whole up to 24 bytes, otherwise its first
// whole user-perceived characters within 24 bytes and "...". A name that is not valid UTF-8 is repaired
// first, so no broken glyph is drawn.
#pragma once
#include "platform/core/graphemes.hpp"
#include "platform/core/utf8.hpp"

#include <string>

namespace fg {

inline std::string account_name_shown(const std::string& name)
{
    constexpr std::size_t longest = 24;
    const std::string whole = utf8_repaired(name);
    return whole.size() <= longest ? whole : std::string(grapheme_prefix(whole, longest)) + "...";
}

} // namespace fg
