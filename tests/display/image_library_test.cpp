#include "platform/sdl/image_library.hpp"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

namespace fg {
namespace {

namespace fs = std::filesystem;

int missing_lines(OutwardLog& log)
{
    int lines = 0;
    for (const auto& event : log.take())
        lines += event.value("kind", "") == "console" && event.value("line", "").starts_with("missing picture");
    return lines;
}

// A browser fetches most pictures after the first frame: one asked for before its file
// arrived must draw as nothing and be looked for again, never be kept as the placeholder.
TEST(ImageLibraryTest, APictureStillComingDrawsAsNothingUntilItsFileArrives)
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
    ASSERT_EQ(IMG_SavePNG(red.get(), (dir / "images" / "late.png").c_str()), 0);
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
