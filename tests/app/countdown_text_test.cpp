/*
 * Checks that a number of seconds is written as hours, minutes and seconds; hours do not wrap at a
 * day, so 90061 gives 25:01:01.
 */
#include "app/boosts/countdown_text.hpp"

#include <gtest/gtest.h>

namespace fg {
namespace {

TEST(CountdownText, HoursMinutesSeconds)
{
    struct Case {
        long long seconds;
        const char* text;
    };
    for (const Case& c : {Case{0, "0:00:00"}, Case{59, "0:00:59"}, Case{300, "0:05:00"}, Case{14400, "4:00:00"},
                          Case{3599, "0:59:59"}, Case{90061, "25:01:01"}})
        EXPECT_EQ(countdown_text(c.seconds), c.text) << c.seconds;
}

} // namespace
} // namespace fg
