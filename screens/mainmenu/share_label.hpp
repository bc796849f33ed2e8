// The line under the menu's Facebook button: the daily share pays while the clock is past
// the stored share time, and the line says so; otherwise it is empty.
#pragma once
#include <cstdint>
#include <string>

namespace fg {

inline std::string share_label_text(std::int64_t now, std::int64_t fbtimer)
{
    return now > fbtimer ? " & earn $1000 credits" : "";
}

} // namespace fg
