#include "screens/mainmenu/bonus_rules.hpp"

#include <algorithm>
#include <limits>

namespace fg {

std::int64_t bonus_amount(int level, RandomSource& random)
{
    if (level < 11)
        return random.uniform(1000, 5000);
    // The draw is in whole ints; a level beyond any reachable one must not overflow it.
    const int capped = std::min(level, std::numeric_limits<int>::max() / 500);
    return random.uniform(100 * capped, 500 * capped);
}

std::int64_t seconds_until(std::int64_t collecttime, std::int64_t now)
{
    std::int64_t r = 0;
    if (__builtin_sub_overflow(collecttime, now, &r))
        return collecttime < now ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
    return r;
}

} // namespace fg
