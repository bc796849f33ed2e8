// A number of seconds as hours, minutes and seconds: "%d:%02d:%02d".
#pragma once
#include <cstdint>
#include <string>

namespace fg {

std::string countdown_text(std::int64_t seconds);

} // namespace fg
