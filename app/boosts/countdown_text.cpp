#include "app/boosts/countdown_text.hpp"

#include <algorithm>
#include <cstdio>

namespace fg {

namespace {
std::int64_t floor_div(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
} // namespace

std::string countdown_text(std::int64_t r)
{
    // A damaged finish time can be anything; beyond a million years the text says little more.
    constexpr std::int64_t limit = 1'000'000LL * 365 * 86400;
    r = std::clamp(r, -limit, limit);
    const std::int64_t h = floor_div(r, 3600);
    const std::int64_t m = floor_div(r - 3600 * h, 60);
    const std::int64_t s = r - 3600 * h - 60 * m;
    char text[64];
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(h), static_cast<long long>(m),
                  static_cast<long long>(s));
    return text;
}

} // namespace fg
