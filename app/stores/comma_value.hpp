// A whole number written with commas between groups of three digits: 2000 gives "2,000".
#pragma once
#include <string>

namespace fg {

std::string comma_value(long long value);

} // namespace fg
