// The name shown in the options' account area: whole up to 24 bytes, otherwise its first
// 24 bytes and "...".
#pragma once
#include <string>

namespace fg {

inline std::string account_name_shown(const std::string& name)
{
    constexpr std::size_t longest = 24;
    return name.size() <= longest ? name : name.substr(0, longest) + "...";
}

} // namespace fg
