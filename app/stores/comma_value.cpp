#include "app/stores/comma_value.hpp"

namespace fg {

std::string comma_value(long long value)
{
    std::string text = std::to_string(value);
    const std::size_t first_digit = value < 0 ? 1 : 0;
    // Walk from the right end of the digits, a comma before every full group of three
    // that still has a digit in front of it.
    for (std::size_t end = text.size(); end > first_digit + 3; end -= 3)
        text.insert(end - 3, 1, ',');
    return text;
}

} // namespace fg
