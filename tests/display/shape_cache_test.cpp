#include "platform/sdl/shape_cache.hpp"

#include <gtest/gtest.h>

namespace {

// A shape drawn in every frame stays the picture it was; one that no frame has drawn for
// the frames kept is let go and drawn anew when it shows again.
TEST(ShapeCache, KeepsAShapeFramesDrawAndLetsGoOfOneTheyStoppedDrawing)
{
    fg::ShapeCache shapes;
    const fg::Fill fill(fg::Color{1, 0, 0, 1});
    auto serial = [&](int width) { return shapes.rectangle(width, 20, 4, fill, std::nullopt, 0).serial; };
    const auto steady = serial(30), gone = serial(40);
    for (std::uint64_t frame = 0; frame <= fg::ShapeCache::unused_frames_kept; ++frame) {
        shapes.trim();
        EXPECT_EQ(serial(30), steady);
    }
    EXPECT_NE(serial(40), gone);
}

// A shape made for one frame only (a plate growing on) goes as soon as a frame passes
// without it; one drawn in two frames outlives a pause shorter than the frames kept.
TEST(ShapeCache, LetsGoOfAShapeOneFrameMadeAtOnceAndKeepsOneDrawnAgainThroughAPause)
{
    fg::ShapeCache shapes;
    const fg::Fill fill(fg::Color{0, 1, 0, 1});
    auto serial = [&](int width) { return shapes.rectangle(width, 20, 4, fill, std::nullopt, 0).serial; };
    const auto shown = serial(60);
    shapes.trim();
    EXPECT_EQ(serial(60), shown);
    const auto growing = serial(50);
    shapes.trim();
    const auto grown = serial(51);
    shapes.trim();
    EXPECT_NE(serial(50), growing);
    EXPECT_EQ(serial(51), grown) << "the frame after it was made may still draw it";
    for (int frame = 0; frame < 10; ++frame)
        shapes.trim();
    EXPECT_EQ(serial(60), shown);
}

} // namespace
