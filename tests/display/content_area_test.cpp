#include "platform/display/content_area.hpp"

#include <gtest/gtest.h>

namespace fg {
namespace {

TEST(ContentAreaTest, FollowsTheDisplaysProportions)
{
    struct Case {
        int w, h, content_w, content_h;
    };
    const Case cases[] = {
        {1920, 1080, 569, 320}, // r = 16/9: 320 × 16/9 = 568.9, rounded up
        {1024, 768, 480, 360},  // r = 4/3: 480 / r = 360
        {960, 640, 480, 320},   // r = 1.5 exactly, by either rule
        {1280, 640, 640, 320},  // r = 2
        {640, 1136, 568, 320},  // a phone reports portrait; the game runs landscape
        {1200, 1000, 480, 360}, // squarer than 4:3: 4:3, letterboxed
        {5120, 1440, 747, 320}, // 32:9, wider than 21:9: 320 × 21/9 = 746.7, rounded up
        {2520, 1080, 747, 320}, // exactly 21:9: its own proportions
        {3440, 1440, 747, 320}, // 43:18, just beyond 21:9: clamped
        {1000, 750, 480, 360},  // exactly 4:3
    };
    for (const Case& c : cases) {
        const ContentArea area = content_area_for(c.w, c.h);
        EXPECT_EQ(area.width, c.content_w) << c.w << "x" << c.h;
        EXPECT_EQ(area.height, c.content_h) << c.w << "x" << c.h;
    }
}

TEST(ContentAreaTest, LetterboxKeepsTheWholeAreaCentred)
{
    const Letterbox box = letterbox({480, 320}, 1136, 640);
    EXPECT_DOUBLE_EQ(box.scale, 2.0);
    EXPECT_DOUBLE_EQ(box.offset_x, (1136 - 960) / 2.0);
    EXPECT_DOUBLE_EQ(box.offset_y, 0);
}

TEST(ContentAreaTest, VariantThresholds)
{
    struct Case {
        double scale;
        const char* suffix;
    };
    for (const Case& c : {Case{1.0, ""}, Case{1.49, ""}, Case{1.5, "@1x"}, Case{1.99, "@1x"}, Case{2.0, "@2x"},
                          Case{2.39, "@2x"}, Case{2.4, "@3x"}, Case{4.0, "@3x"}})
        EXPECT_EQ(variant_suffix(c.scale), c.suffix) << c.scale;
}

} // namespace
} // namespace fg
