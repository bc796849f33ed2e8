// Fitting texts into boxes: shrinking down to the floor, or else cutting at the own size on
// whole user-perceived characters with an ellipsis; control characters never drawn; text fields that centre and clip their text.
#include "platform/core/code_points.hpp"
#include "platform/display/text.hpp"
#include "platform/widgets/text_field.hpp"

#include <gtest/gtest.h>

namespace fg {
namespace {

// Every character is half the font size wide, as in a monospaced font.
class HalfEm final : public TextMeasure {
public:
    Point measure(const std::string& text, const FontSpec& font) override
    {
        double chars = 0;
        for_each_code_point(text, [&chars](char32_t, std::string_view) { ++chars; });
        return {chars * font.size / 2, font.size};
    }
};

TEST(TextFitTest, ShrinksToTheFloorOrElseCutsOnWholeGraphemesAtItsOwnSize)
{
    HalfEm measure;
    struct Case {
        std::string text;
        double max_width, floor;
        std::string fitted;
        double size;
    } cases[] = {
        {"abcdefghij", 50, 6, "abcdefghij", 10},         // fits as it is
        {"abcdefghij", 40, 6, "abcdefghij", 8},          // shrinks, whole
        {"abcdefghij", 30, 6, "abcdefghij", 6},          // shrinks to the floor, whole
        {"abcdefghij", 20, 6, "abc\xE2\x80\xA6", 10},    // too long at the floor: cut, not shrunk
        {"ab  cdefghij", 25, 6, "ab\xE2\x80\xA6", 10},   // no spaces before the ellipsis
        {"\xE6\x9D\xB1\xE4\xBA\xAC\xE3\x81\xAE\xE5\x8B\x9D\xE8\x80\x85", 20, 9, "\xE6\x9D\xB1\xE4\xBA\xAC\xE3\x81\xAE\xE2\x80\xA6", 10},
        // A letter and its combining mark (e, U+0301) are one character to the reader: never parted.
        {"abe\xCC\x81" "defghijk", 20, 6, "ab\xE2\x80\xA6", 10},
        {"abcdefghij", 1, 6, "\xE2\x80\xA6", 10},        // nothing fits but the ellipsis
        {"", 1, 6, "", 10},
    };
    for (const Case& c : cases) {
        const FittedText fitted = fit_text(measure, c.text, {"Lato", 10}, c.max_width, c.floor);
        EXPECT_EQ(fitted.text, c.fitted) << c.text << " in " << c.max_width;
        EXPECT_DOUBLE_EQ(fitted.font.size, c.size) << c.text << " in " << c.max_width;
        if (c.fitted.size() > 3) {
            EXPECT_LE(measure.measure(fitted.text, fitted.font).x, c.max_width) << c.text;
        }
    }
}

TEST(TextFitTest, ControlCharactersAreNeverDrawnAndBrokenBytesAreRepaired)
{
    EXPECT_EQ(printable("a\tb\nc\r\x01" "d\x7f" "e\xC2\x85"), "a b c de");
    EXPECT_EQ(printable("x\xFFy"), "x\xEF\xBF\xBDy");
    EXPECT_EQ(printable("Lucky\xF0\x9F\x8E\xB0"), "Lucky\xF0\x9F\x8E\xB0");
}

TEST(TextFitTest, AFittedTextMeasuresWhatItDrawsAndReportsItsWholeText)
{
    HalfEm measure;
    Text name(measure, "Maximilian-Alexander", {"Lato", 10});
    name.fit_within(30, 0.6);
    EXPECT_EQ(name.text(), "Maximilian-Alexander");
    EXPECT_EQ(name.drawn().text, "Maxim\xE2\x80\xA6");
    EXPECT_DOUBLE_EQ(name.width(), 30);
    name.set_text("Max");
    EXPECT_EQ(name.drawn().text, "Max");
    EXPECT_DOUBLE_EQ(name.drawn().font.size, 10);
}

TEST(TextFitTest, ATextFieldCentresItsTextAndShowsTheEndOfALongOneInsideItsBox)
{
    HalfEm measure;
    auto field = std::make_shared<TextField>(measure, 100, 20, FontSpec{"Lato", 10});
    const auto& text = static_cast<const Text&>(*field->children().back());
    field->set_value("short");
    EXPECT_DOUBLE_EQ(text.x, 0);
    EXPECT_DOUBLE_EQ(text.anchor_x, 0.5);
    field->set_value(std::string(60, 'w'));
    EXPECT_DOUBLE_EQ(text.font().size, 7); // shrunk to its floor
    EXPECT_DOUBLE_EQ(text.anchor_x, 1);    // its end in sight
    EXPECT_LE(text.x, 50);
    ASSERT_TRUE(field->clip);
    EXPECT_DOUBLE_EQ(field->clip->width, 100);
}

} // namespace
} // namespace fg
