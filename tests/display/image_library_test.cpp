// Decoded pictures stay while frames draw them and go once no frame has drawn them for a
// while; a picture that shows again is decoded again, the same. A picture whose file is still
// on its way draws as nothing until it arrives.
#include "platform/sdl/image_library.hpp"
#include "platform/sdl/png_file.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

namespace fg {
namespace {

namespace fs = std::filesystem;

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

int missing_lines(OutwardLog& log)
{
    int lines = 0;
    for (const auto& event : log.take())
        lines += event.value("kind", "") == "console" && event.value("line", "").starts_with("missing picture");
    return lines;
}

// A browser fetches most pictures after the first frame: one asked for before its file
// arrived must draw as nothing and be looked for again, never be kept as the placeholder.
TEST(ImageLibrary, APictureStillComingDrawsAsNothingUntilItsFileArrives)
{
    const fs::path dir = fs::temp_directory_path() / ("fg-images-" + std::to_string(::getpid()));
    fs::create_directories(dir / "images");
    OutwardLog log;
    ImageLibrary images(dir.string(), 1, log);
    images.expect_later(true);

    const Picture& early = images.get("images/late.png");
    EXPECT_EQ(early.pixel_scale, 0);
    ASSERT_EQ(early.width(), 1);
    EXPECT_EQ(static_cast<const Uint32*>(early.premultiplied()->pixels)[0] >> 24, 0u) << "transparent";
    EXPECT_EQ(missing_lines(log), 0);

    SurfacePtr red = make_surface(3, 2);
    SDL_FillRect(red.get(), nullptr, 0xFFFF0000u);
    std::string error;
    ASSERT_TRUE(write_png(*red, (dir / "images" / "late.png").string(), error)) << error;
    const Picture& arrived = images.get("images/late.png");
    EXPECT_EQ(arrived.width(), 3);
    EXPECT_EQ(arrived.height(), 2);

    // Once nothing more is coming, a picture without a file is the placeholder, named.
    images.expect_later(false);
    EXPECT_EQ(images.get("images/never.png").width(), 16);
    EXPECT_EQ(missing_lines(log), 1);
    fs::remove_all(dir);
}

} // namespace
} // namespace fg
