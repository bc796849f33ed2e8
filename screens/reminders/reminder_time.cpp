/*
 * Adds a whole number of hours, chosen by the UTC hour, to a time in seconds.
 */
#include "screens/reminders/reminder_time.hpp"

namespace fg {

// Hour 15 gives 20 - 15 = 5 hours, hour 16 gives 19 - 16 + 24 = 27.
int reminder_delay_hours(int utc_hour) { return utc_hour < 16 ? 20 - utc_hour : 19 - utc_hour + 24; }

std::int64_t reminder_time(std::int64_t now, int utc_hour)
{
    return now + std::int64_t{reminder_delay_hours(utc_hour)} * 3600;
}

} // namespace fg
