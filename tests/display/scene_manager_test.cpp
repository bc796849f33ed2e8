/*
 * Checks the order in which SceneManager loads, shows, hides and drops scenes and overlays. Each
 * registered scene is a RecordingScene that appends every call it gets to one shared Recorder, and
 * the tests compare that list after each step. Time comes from a virtual clock moved by
 * loop.advance, so work left for a later frame or for the end of an effect happens at a known
 * point.
 */
#include "platform/scenes/scene_manager.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fg {
namespace {

struct Recorder {
    std::vector<std::string> events;
};

class RecordingScene final : public Scene {
public:
    // Construction stands for loading a scene's code and destruction for unloading it, while
    // create and destroy concern its display.
    RecordingScene(Recorder& r, std::string name) : m_r(r), m_name(std::move(name)) { log("load"); }
    ~RecordingScene() override { log("unload"); }
    void create(Group&) override { log("create"); }
    void show(Phase p) override { log(p == Phase::will ? "show will" : "show did"); }
    void hide(Phase p) override { log(p == Phase::will ? "hide will" : "hide did"); }
    void destroy() override { log("destroy"); }

private:
    void log(const std::string& what) { m_r.events.push_back(m_name + " " + what); }
    Recorder& m_r;
    std::string m_name;
};

struct SceneManagerTest : ::testing::Test {
    VirtualClock clock{0};
    EventLoop loop{clock};
    Stage stage;
    SceneManager scenes{stage, loop, 480, 320};
    Recorder r;
    SceneManagerTest()
    {
        // The lambda copies only the pointer; the names are string literals, so it stays valid
        // after the loop.
        for (const char* name : {"menu", "machine", "shop", "options"})
            scenes.register_scene(name, [this, name] { return std::make_unique<RecordingScene>(r, name); });
    }
    // Empties the list as it returns it, so each expectation covers just the events since the last
    // call.
    std::vector<std::string> take() { return std::exchange(r.events, {}); }
};

TEST_F(SceneManagerTest, GotoRunsThePhasesInOrderAndKeepsCodeApartFromDisplay)
{
    scenes.goto_scene("menu");
    EXPECT_EQ(take(), (std::vector<std::string>{"menu load", "menu create", "menu show will", "menu show did"}));
    scenes.goto_scene("machine");
    scenes.remove_scene("menu", true); // the menu's display goes, its code stays
    // The old scene's "hide did" comes only after the new one's "show will". There is no "menu
    // unload", because its code was kept.
    EXPECT_EQ(take(), (std::vector<std::string>{"menu hide will", "machine load", "machine create",
                                                "machine show will", "menu hide did", "machine show did",
                                                "menu destroy"}));
    EXPECT_TRUE(scenes.loaded("menu"));
    EXPECT_FALSE(scenes.has_view("menu"));
    scenes.goto_scene("menu");
    scenes.remove_scene("machine"); // the machine goes entirely, its code at the next frame
    // 17 ms is just over one frame at 60 per second, enough for the deferred unload to run.
    loop.advance(17);
    // The menu is created again without a second load.
    EXPECT_EQ(take(), (std::vector<std::string>{"machine hide will", "menu create", "menu show will",
                                                "machine hide did", "menu show did", "machine destroy",
                                                "machine unload"}));
    EXPECT_EQ(scenes.current_scene_name(), "menu");
    EXPECT_EQ(stage.scenes().num_children(), 1u);
}

TEST_F(SceneManagerTest, OverlaysZoomInOverTheirTimeAndOneReplacesAnother)
{
    scenes.goto_scene("menu");
    take();
    scenes.show_overlay("shop");
    EXPECT_EQ(take(), (std::vector<std::string>{"shop load", "shop create", "shop show will"}));
    // "show did" waits for the zoom to finish, hence the effect's length and one frame more.
    loop.advance(SceneManager::overlay_effect_ms + 17);
    EXPECT_EQ(take(), (std::vector<std::string>{"shop show did"}));
    EXPECT_EQ(stage.overlay().children().at(0)->x_scale, 1.0);

    scenes.show_overlay("options");
    // An overlay that is replaced skips the closing effect: both hide phases and its destroy come
    // at once, before the new one loads. Only its unload waits for the next frame.
    EXPECT_EQ(take(), (std::vector<std::string>{"shop hide will", "shop hide did", "shop destroy", "options load",
                                                "options create", "options show will"}));
    loop.advance(17);
    EXPECT_EQ(take(), (std::vector<std::string>{"shop unload"}));
    EXPECT_EQ(*scenes.overlay_name(), "options");
    scenes.hide_overlay();
    // Unlike a replacement, hiding takes the effect's time; the extra 34 ms are two frames, which
    // leave room for the unload after it.
    loop.advance(SceneManager::overlay_effect_ms + 34);
    auto events = take();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), "options unload");
    EXPECT_FALSE(scenes.overlay_name().has_value());
    EXPECT_EQ(stage.overlay().num_children(), 0u);
}

TEST_F(SceneManagerTest, ALoaderThatFailsLeavesNothingHalfMade)
{
    scenes.register_scene("broken", []() -> std::unique_ptr<Scene> { throw std::runtime_error("no"); });
    // The loader's own exception reaches the caller, whereas a name never registered gives
    // invalid_argument.
    EXPECT_THROW(scenes.goto_scene("broken"), std::runtime_error);
    EXPECT_FALSE(scenes.loaded("broken"));
    EXPECT_THROW(scenes.goto_scene("nowhere"), std::invalid_argument);
}

} // namespace
} // namespace fg
