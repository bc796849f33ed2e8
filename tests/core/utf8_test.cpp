#include "platform/core/utf8.hpp"

#include <gtest/gtest.h>

namespace fg {
namespace {

TEST(Utf8Test, PrefixNeverSplitsACharacter)
{
    struct Case { std::string text; std::size_t max; std::string prefix; };
    const Case cases[] = {
        {"abc", 5, "abc"},
        {"abc", 2, "ab"},
        {"a\xC3\x84\xC3\x84", 4, "a\xC3\x84"},          // "aÄÄ": the second Ä does not fit
        {"\xF0\x9F\x8E\xB0x", 3, ""},                   // an emoji is four bytes
        {"\xF0\x9F\x8E\xB0x", 5, "\xF0\x9F\x8E\xB0x"},
        {"a\x80" "b", 2, "a\x80"},                      // a stray byte counts as one
    };
    for (const auto& c : cases)
        EXPECT_EQ(utf8_prefix(c.text, c.max), c.prefix) << c.text << " " << c.max;
}

TEST(Utf8Test, RepairReplacesEveryInvalidSequence)
{
    struct Case { std::string text; std::string repaired; };
    const std::string bad = "\xEF\xBF\xBD";
    const Case cases[] = {
        {"Ä ok \xF0\x9F\x8E\xB0", "Ä ok \xF0\x9F\x8E\xB0"},
        {"a\xC3", "a" + bad},                 // cut at the end
        {"\x80z", bad + "z"},                 // stray continuation
        {"\xC0\xAF", bad + bad},              // overlong slash
        {"\xED\xA0\x80", bad + bad + bad},    // a surrogate
        {"\xF4\x90\x80\x80", bad + bad + bad + bad}, // beyond U+10FFFF
    };
    for (const auto& c : cases)
        EXPECT_EQ(utf8_repaired(c.text), c.repaired);
}

} // namespace
} // namespace fg
