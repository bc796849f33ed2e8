// The game's own PNG reader gives the pixels SDL_image gives, for each kind of PNG the game
// ships, writes what it reads back the same, and names why a damaged file cannot be read.
#include "platform/sdl/png_file.hpp"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace fg {
namespace {

namespace fs = std::filesystem;

// Reference reader for the comparisons. IMG_Load returns whatever pixel format suits the file, so
// the result is converted to ARGB8888, where a pixel is one 32-bit word that can be compared
// directly. A file that fails to load gives a null pointer.
SurfacePtr read_with_sdl_image(const fs::path& file)
{
    SurfacePtr loaded(IMG_Load(file.c_str()));
    return SurfacePtr(loaded ? SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0) : nullptr);
}

::testing::AssertionResult same_pixels(const SDL_Surface& a, const SDL_Surface& b)
{
    // Sizes are compared first, because the loops below index both pictures with the bounds of the
    // first.
    if (a.w != b.w || a.h != b.h)
        return ::testing::AssertionFailure() << a.w << "x" << a.h << " against " << b.w << "x" << b.h;
    for (int y = 0; y < a.h; ++y) {
        // Rows are stepped by each surface's own pitch in bytes, since a row may be padded and the
        // two pitches may differ.
        const auto* ra = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(a.pixels) + y * a.pitch);
        const auto* rb = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(b.pixels) + y * b.pitch);
        for (int x = 0; x < a.w; ++x)
            if (ra[x] != rb[x])
                return ::testing::AssertionFailure() << "at " << x << "," << y << ": " << std::hex << ra[x]
                                                     << " against " << rb[x];
    }
    return ::testing::AssertionSuccess();
}

TEST(PngFile, ReadsEveryKindOfShippedPictureAsSdlImageDoes)
{
    const fs::path images = fs::path(FG_SOURCE_DIR) / "images";
    // A palette with transparency (most pictures), straight RGBA, and RGB without alpha.
    for (const char* name : {"coinsheet@2x.png", "jackpot@3x.png", "sharefb.png", "gold_frame_bar@2x.png"}) {
        SCOPED_TRACE(name);
        std::string error;
        const SurfacePtr ours = read_png((images / name).string(), error);
        const SurfacePtr theirs = read_with_sdl_image(images / name);
        // These stop the test on a null picture, which the comparison would otherwise dereference.
        ASSERT_TRUE(ours) << error;
        ASSERT_TRUE(theirs);
        EXPECT_TRUE(same_pixels(*ours, *theirs));
    }
}

TEST(PngFile, WritesWhatItReadsBack)
{
    const fs::path file = fs::temp_directory_path() / ("png-file-" + std::to_string(::getpid()) + ".png");
    SurfacePtr picture = make_surface(5, 3);
    auto* pixels = static_cast<Uint32*>(picture->pixels);
    // Every pixel gets its own value, so a swapped row, column or channel shows up. The pitch is
    // divided by 4 to count in pixels. Pixel 7 lands in row 1, column 2 as 0xF0E151C0; setting the
    // top bit keeps each alpha at 128 or more, and none reaches 255.
    for (int i = 0; i < 15; ++i)
        pixels[(i / 5) * (picture->pitch / 4) + i % 5] = 0x10203040u * Uint32(i) | 0x80000000u;
    std::string error;
    ASSERT_TRUE(write_png(*picture, file.string(), error)) << error;
    const SurfacePtr back = read_png(file.string(), error);
    ASSERT_TRUE(back) << error;
    EXPECT_TRUE(same_pixels(*picture, *back));
    fs::remove(file);
}

TEST(PngFile, NamesWhyAFileCannotBeReadOrWritten)
{
    const fs::path dir = fs::temp_directory_path() / ("png-file-damaged-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ifstream whole(fs::path(FG_SOURCE_DIR) / "images" / "sharefb.png", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(whole)), std::istreambuf_iterator<char>());
    // The first half keeps a valid beginning, so the reader fails partway through, while text.png
    // is wrong from its first byte and absent.png is never created. Each temporary stream closes
    // at the end of its statement, so the bytes are on disk before they are read.
    std::ofstream(dir / "cut.png", std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    std::ofstream(dir / "text.png") << "not a picture";
    for (const char* name : {"cut.png", "text.png", "absent.png"}) {
        SCOPED_TRACE(name);
        std::string error;
        EXPECT_FALSE(read_png((dir / name).string(), error));
        EXPECT_FALSE(error.empty());
    }
    std::string error;
    // The parent folder does not exist, so the file cannot be opened for writing.
    EXPECT_FALSE(write_png(*make_surface(2, 2), (dir / "no-such-folder" / "x.png").string(), error));
    EXPECT_FALSE(error.empty());
    fs::remove_all(dir);
}

} // namespace
} // namespace fg
