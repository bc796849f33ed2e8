// The window's memory of its place, size and full screen, and what minimising means, on
// SDL's offscreen video driver.
#include "platform/sdl/window_state.hpp"
#include "tests/support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace fg {
namespace {

// Checks how a window's geometry is kept between runs and when minimising suspends the game. The
// geometry travels as text under the "window" key of a KeyFile: restore() applies it to the SDL
// window, window events keep the state up to date, and save() writes it back. Text that from_text
// refuses counts as no geometry at all. The tracker is tested alone on a series of events, the
// rest on a real window of the offscreen driver.
TEST(WindowGeometry, ReadsBackWhatItWroteAndRefusesTheRest)
{
    const WindowGeometry g{-40, 25, 800, 450, true};
    EXPECT_EQ(WindowGeometry::from_text(g.to_text()), g);
    for (const char* bad : {"", "[]", "not json", R"({"x":0,"y":0,"width":800,"height":450})",
                            R"({"x":0,"y":0,"width":8,"height":450,"fullscreen":false})",
                            R"({"x":0,"y":0,"width":800,"height":20000,"fullscreen":false})",
                            R"({"x":0.5,"y":0,"width":800,"height":450,"fullscreen":false})",
                            R"({"x":0,"y":0,"width":800,"height":450,"fullscreen":"yes"})",
                            R"({"x":9999999999,"y":0,"width":800,"height":450,"fullscreen":false})"})
        EXPECT_EQ(WindowGeometry::from_text(bad), std::nullopt) << bad;
}

TEST(MinimiseTracker, SuspendsOnceWhenOutOfSightAndResumesOnlyFromThere)
{
    // One tracker sees all the steps in turn, so each expected result depends on the events before
    // it: the first RESTORED gives nothing, the one after MINIMIZED gives "resume". Insert or
    // reorder steps with that in mind.
    const struct {
        Uint8 event;
        const char* lifecycle; // null: none
    } steps[] = {
        {SDL_WINDOWEVENT_RESTORED, nullptr},   // back from maximised, never suspended
        {SDL_WINDOWEVENT_SHOWN, nullptr},
        {SDL_WINDOWEVENT_MINIMIZED, "suspend"},
        {SDL_WINDOWEVENT_HIDDEN, nullptr},     // the same minimising, seen twice
        {SDL_WINDOWEVENT_RESTORED, "resume"},
        {SDL_WINDOWEVENT_SHOWN, nullptr},
        {SDL_WINDOWEVENT_HIDDEN, "suspend"},
        {SDL_WINDOWEVENT_MAXIMIZED, "resume"}, // restored straight into maximised
        {SDL_WINDOWEVENT_MOVED, nullptr},
    };
    MinimiseTracker tracker;
    int i = 0;
    for (const auto& step : steps) {
        const auto got = tracker.lifecycle_event(step.event);
        // A null entry is turned into nullopt first, because a std::string must not be built from
        // a null pointer.
        EXPECT_EQ(got, step.lifecycle ? std::optional<std::string>(step.lifecycle) : std::nullopt) << "step " << i;
        ++i;
    }
}

class WindowStateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // SDL picks its driver when video starts, so this has to come before the init call.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            GTEST_SKIP() << "no offscreen video: " << SDL_GetError();
        window = SDL_CreateWindow("test", 10, 10, 1136, 640, SDL_WINDOW_RESIZABLE);
        ASSERT_NE(window, nullptr) << SDL_GetError();
    }
    void TearDown() override
    {
        // TearDown also runs after a skipped or failed SetUp, when there is no window yet.
        if (window)
            SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    std::optional<WindowGeometry> saved() const
    {
        // Opens the file afresh, so it sees what was really written and not what the test's own
        // KeyFile holds in memory.
        const auto text = KeyFile((dir / "keyfile.json").string()).get("window");
        return text ? WindowGeometry::from_text(*text) : std::nullopt;
    }
    SDL_Window* window = nullptr;
    test::TempDir temp{"fg-window"};
    // Refers into temp, which must therefore stay declared before it.
    const std::filesystem::path& dir = temp.path();
};

TEST_F(WindowStateTest, ComesBackWhereItWasAndKeepsItsPlaceOutOfFullScreen)
{
    KeyFile keys((dir / "keyfile.json").string());
    keys.set("window", WindowGeometry{120, 80, 800, 600, false}.to_text());
    WindowState state(window, keys);
    state.restore();
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(window, &x, &y);
    SDL_GetWindowSize(window, &w, &h);
    EXPECT_EQ((WindowGeometry{x, y, w, h, false}), (WindowGeometry{120, 80, 800, 600, false}));

    SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    // The test runs no event loop, so it hands over the size change itself. In full screen the
    // window no longer has its 800 x 600, and the saved geometry must not pick up the new size.
    state.on_window_event(SDL_WindowEvent{SDL_WINDOWEVENT, 0, 0, SDL_WINDOWEVENT_SIZE_CHANGED, 0, 0, 0, 0, 0});
    state.save();
    EXPECT_EQ(saved(), (WindowGeometry{120, 80, 800, 600, true})) << "the windowed place and size, and full screen";
}

TEST_F(WindowStateTest, APlaceOffEveryDisplayKeepsOnlyTheSize)
{
    KeyFile keys((dir / "keyfile.json").string());
    keys.set("window", WindowGeometry{50000, 50000, 700, 500, false}.to_text());
    WindowState state(window, keys);
    state.restore();
    state.save();
    const auto g = saved();
    // Stops the test before an empty optional is dereferenced.
    ASSERT_TRUE(g);
    EXPECT_EQ(g->width, 700);
    EXPECT_EQ(g->height, 500);
    // Where the window lands depends on the driver, so only leaving the far-off place is checked.
    EXPECT_LT(g->x, 50000);
}

TEST_F(WindowStateTest, WithoutAnEarlierRunTheWindowStaysAsMade)
{
    KeyFile keys((dir / "keyfile.json").string());
    // Not valid geometry text, so restore() has nothing to apply and the 1136 x 640 from SetUp
    // must come out of save().
    keys.set("window", "garbage");
    WindowState state(window, keys);
    state.restore();
    state.save();
    ASSERT_TRUE(saved());
    EXPECT_EQ(saved()->width, 1136);
    EXPECT_EQ(saved()->height, 640);
    EXPECT_FALSE(saved()->fullscreen);
}

} // namespace
} // namespace fg
