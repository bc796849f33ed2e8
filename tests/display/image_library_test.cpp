// Decoded pictures stay while frames draw them and go once no frame has drawn them for a
// while; a picture that shows again is decoded again, the same.
#include "platform/sdl/image_library.hpp"

#include <gtest/gtest.h>

namespace fg {
namespace {

TEST(ImageLibrary, LetsGoOfAPictureNoFrameDrawsAndDecodesItAgainWhenItShows)
{
    OutwardLog log;
    ImageLibrary images(FG_SOURCE_DIR, 2, log);
    const std::uint64_t first = images.get("images/wheel.png").serial;
    const int width = images.get("images/wheel.png").width();
    for (std::uint64_t frame = 0; frame < ImageLibrary::unused_frames_kept; ++frame) {
        images.get("images/background.png");
        images.end_frame();
    }
    EXPECT_EQ(images.decoded(), 2u) << "kept through the frames it may still be wanted in";
    const std::uint64_t background = images.get("images/background.png").serial;
    images.end_frame();
    images.get("images/background.png");
    images.end_frame();
    EXPECT_EQ(images.decoded(), 1u) << "the picture no frame drew is let go";
    EXPECT_EQ(images.get("images/background.png").serial, background) << "the one drawn each frame stays";
    const Picture& again = images.get("images/wheel.png");
    EXPECT_NE(again.serial, first);
    EXPECT_EQ(again.width(), width);
    EXPECT_EQ(again.pixel_scale, 2);
}

} // namespace
} // namespace fg
