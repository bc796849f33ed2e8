/*
 * Draws small stages on a Screen without a visible window and checks the pixels that come out.
 * Each test gets a folder with two swatch pictures and a 1136 × 640 screen that loads from it.
 * Tests change the stage, then call pixel_of_frame, which renders it, saves a screenshot and reads
 * one pixel back from the file. Pixel coordinates are twice the stage's units.
 */
#include "platform/display/image.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/text.hpp"
#include "platform/sdl/screen.hpp"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace fg {
namespace {

namespace fs = std::filesystem;

struct RendererTest : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("renderer-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    OutwardLog log;
    Stage stage;
    std::unique_ptr<Screen> screen;

    void SetUp() override
    {
        // SDL chooses its video driver during SDL_Init, so the hint has to come first.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        SDL_Init(SDL_INIT_VIDEO);
        fs::create_directories(dir / "images");
        // The plain swatch is red and the @2x one green, so the colour on screen tells which file
        // was drawn.
        write_png("images/swatch.png", 0xFFFF0000u);
        write_png("images/swatch@2x.png", 0xFF00FF00u);
        // 1136 × 640 gives a 568 × 320 area at 2 pixels per unit: the @2x variant.
        screen = std::make_unique<Screen>(true, 1136, 640, content_area_for(1136, 640), dir.string(), log);
    }
    void TearDown() override
    {
        // The screen goes before the folder it was given to load pictures from.
        screen.reset();
        fs::remove_all(dir);
    }
    void write_png(const std::string& name, Uint32 colour)
    {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(s, nullptr, colour);
        IMG_SavePNG(s, (dir / name).c_str());
        SDL_FreeSurface(s);
    }
    // Takes screen pixels, not stage units, and renders a fresh frame on each call, so changes to
    // the stage show without further steps.
    Uint32 pixel_of_frame(int x, int y)
    {
        screen->render(stage);
        std::string error;
        const auto shot = (dir / "shot.png").string();
        EXPECT_TRUE(screen->screenshot(shot, error)) << error;
        SDL_Surface* loaded = IMG_Load(shot.c_str());
        SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        EXPECT_EQ(s->w, 1136);
        EXPECT_EQ(s->h, 640);
        const Uint32 p = static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
        SDL_FreeSurface(s);
        SDL_FreeSurface(loaded);
        return p;
    }
};

TEST_F(RendererTest, DrawsTheVariantForTheScaleWithOpacity)
{
    auto image = stage.scenes().insert(std::make_shared<Image>("images/swatch.png", 100, 100));
    image->x = 100;
    image->y = 100;
    EXPECT_EQ(pixel_of_frame(200, 200) & 0xFFFFFF, 0x00FF00u) << "the @2x picture is drawn at 2 pixels per unit";
    image->alpha = 0.5;
    const Uint32 half = pixel_of_frame(200, 200);
    // Half opacity over black leaves about half of 255 in the green channel, with 3 to spare for
    // rounding.
    EXPECT_NEAR(int((half >> 8) & 0xFF), 128, 3);
}

TEST_F(RendererTest, MissingPictureIsAVisiblePlaceholderNamedOnce)
{
    for (int i = 0; i < 2; ++i) {
        auto image = stage.scenes().insert(std::make_shared<Image>("images/nothing.png", 100, 100));
        image->x = 100;
        image->y = 100;
    }
    // Two images in two frames ask for the missing file four times, yet the log may name it once
    // only.
    pixel_of_frame(0, 0);
    pixel_of_frame(0, 0);
    int named = 0;
    for (const auto& e : log.pending())
        named += e["kind"] == "console" && e["line"].get<std::string>().find("images/nothing.png") != std::string::npos;
    EXPECT_EQ(named, 1);
    // The image spans 50 to 150 units, so this pixel, at 51 units, is just inside its top left
    // corner. The placeholder may show magenta or black there.
    const Uint32 p = pixel_of_frame(102, 102);
    EXPECT_TRUE((p & 0xFFFFFF) == 0xFF00FF || (p & 0xFFFFFF) == 0) << std::hex << p;
}

TEST_F(RendererTest, RotatedShapesAndTextDrawSomething)
{
    auto box = stage.scenes().insert(std::make_shared<RectShape>(60, 60, 8));
    box->fill = Fill{Color{0, 0, 1, 1}, Color{0, 0, 1, 1}};
    box->x = 300;
    box->y = 160;
    box->rotation = 45;
    // Pixel (600, 320) is the box's centre at (300, 160), which the rotation leaves in place.
    EXPECT_EQ(pixel_of_frame(600, 320) & 0xFFFFFF, 0x0000FFu);
    auto text = stage.scenes().insert(
        std::make_shared<Text>(screen->fonts(), "WWWW", FontSpec{"MyriadPro-Black", 40}, Color{1, 1, 1, 1}));
    text->x = 100;
    text->y = 60;
    EXPECT_GT(text->width(), 60);
    screen->render(stage);
    bool lit = false;
    const Uint32 centre = pixel_of_frame(200, 120);
    lit = (centre & 0xFFFFFF) != 0;
    // The centre may fall in a gap between letters, so up to 40 pixels either side are tried in
    // steps of 4 until one is lit.
    for (int dx = -40; dx <= 40 && !lit; dx += 4)
        lit = (pixel_of_frame(200 + dx, 120) & 0xFFFFFF) != 0;
    EXPECT_TRUE(lit);
}

TEST_F(RendererTest, FontNamesMapToInstalledLookAlikes)
{
    // The last name stands for a font the library does not know, which must still resolve to some
    // file.
    for (const char* name : {"MyriadPro-Semibold", "MyriadPro-Black", "Haettenschweiler", "Marketing Script", "Unknown"})
        EXPECT_FALSE(screen->fonts().file_for(name).empty()) << name;
}

} // namespace
} // namespace fg
