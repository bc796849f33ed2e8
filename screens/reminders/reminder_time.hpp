// When a bonus reminder falls due: at 20 o'clock UTC of the same day for a bonus collected
// before 16 o'clock UTC, otherwise at 19 o'clock UTC of the next day, each at the minute and
// second of the collection. The delay is 5 to 27 hours, so the next bonus is always ready.
#pragma once
#include <cstdint>

namespace fg {

// `utc_hour` is the hour of the UTC day at the collection, 0 to 23.
int reminder_delay_hours(int utc_hour);
std::int64_t reminder_time(std::int64_t now, int utc_hour);

} // namespace fg
