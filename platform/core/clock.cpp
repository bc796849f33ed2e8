/*
 * Derives hours and whole seconds from the clocks' counters, rounding down before the epoch too.
 */
#include "platform/core/clock.hpp"

#include <chrono>

namespace fg {

int Clock::utc_hour() const
{
    // The second modulo handles negative times: -1 becomes 86399, hour 23.
    const std::int64_t seconds_of_day = ((now() % 86400) + 86400) % 86400;
    return static_cast<int>(seconds_of_day / 3600);
}

std::int64_t VirtualClock::now() const
{
    // Plain division would round -1 ms up to 0; this gives -1.
    return m_wall_ms >= 0 ? m_wall_ms / 1000 : -((-m_wall_ms + 999) / 1000);
}

void VirtualClock::advance(std::int64_t ms)
{
    Clock::advance(ms);
    m_wall_ms += ms;
}

std::int64_t SystemClock::now() const
{
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

} // namespace fg
