/*
 * Checks comma_value against a table of numbers and their exact texts.
 */
#include "app/stores/comma_value.hpp"

#include <gtest/gtest.h>

#include <climits>

namespace fg {
namespace {

TEST(CommaValue, GroupsDigitsInThreesFromTheRight)
{
    // The rows sit on both sides of a group boundary, such as 999 and 1,000; -999 and -100,000
    // show that the sign never earns a comma. LLONG_MIN has no positive counterpart in its type.
    const struct {
        long long value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {2000, "2,000"},
        {99999, "99,999"},
        {123456, "123,456"},
        {1000000, "1,000,000"},
        {-999, "-999"},
        {-2000, "-2,000"},
        {-100000, "-100,000"},
        {LLONG_MAX, "9,223,372,036,854,775,807"},
        {LLONG_MIN, "-9,223,372,036,854,775,808"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(comma_value(c.value), c.text) << c.value;
}

} // namespace
} // namespace fg
