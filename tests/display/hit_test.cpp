/*
 * Checks which object a point on the stage reaches and how a touch is then delivered. Three tests
 * ask touch_target for the object at a point and compare pointers; the last sends touches through
 * Stage::touch and records the phases its handler receives. The objects are squares in the stage's
 * scenes, overlay or alerts group, or in a group nested there.
 */
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"

#include <gtest/gtest.h>

namespace fg {
namespace {

// The square is centred on (x, y), so the default size at (100, 100) covers 80 to 120 both ways.
std::shared_ptr<RectShape> touchable(Group& parent, const std::string& id, double x, double y, double size = 40)
{
    auto r = parent.insert(std::make_shared<RectShape>(size, size));
    r->id = id;
    r->x = x;
    r->y = y;
    r->on_touch = [](const TouchEvent&) { return true; };
    return r;
}

TEST(HitTest, TopmostTouchableWinsAndHiddenOrTransparentObjectsTakeNothing)
{
    Stage stage;
    auto below = touchable(stage.scenes(), "below", 100, 100);
    auto above = touchable(stage.scenes(), "above", 100, 100);
    EXPECT_EQ(stage.touch_target({100, 100}), above.get());
    above->visible = false;
    EXPECT_EQ(stage.touch_target({100, 100}), below.get());
    above->visible = true;
    above->alpha = 0;
    EXPECT_EQ(stage.touch_target({100, 100}), below.get());
    stage.scenes().to_back(*below);
    above->alpha = 1;
    EXPECT_EQ(stage.touch_target({100, 100}), above.get());
    EXPECT_EQ(stage.touch_target({200, 200}), nullptr);
}

TEST(HitTest, TransformsComposeThroughGroups)
{
    Stage stage;
    auto group = stage.scenes().insert(std::make_shared<Group>());
    group->x = 200;
    group->x_scale = group->y_scale = 2;
    group->rotation = 90;
    // The offset (50, 0) is doubled to (100, 0), turned by 90 degrees to (0, 100), then moved by
    // 200 to (200, 100).
    auto box = touchable(*group, "box", 50, 0, 20); // on screen at (200, 100), 40 units wide
    EXPECT_EQ(stage.touch_target({200, 100}), box.get());
    EXPECT_EQ(stage.touch_target({218, 118}), box.get());
    // The box would be here if the group's rotation were left out.
    EXPECT_EQ(stage.touch_target({300, 0}), nullptr);
    group->alpha = 0;
    EXPECT_EQ(stage.touch_target({200, 100}), nullptr) << "a transparent parent hides its children";
}

TEST(HitTest, ModalOverlayAndAlertTakeEveryTouchThatIsNotTheirs)
{
    Stage stage;
    auto scene_button = touchable(stage.scenes(), "scene", 100, 100);
    auto overlay_button = touchable(stage.overlay(), "overlay", 300, 100);
    // The overlay is modal by default, so once it has a child even a point beside that child no
    // longer reaches the scene.
    EXPECT_EQ(stage.touch_target({100, 100}), nullptr);
    EXPECT_EQ(stage.touch_target({300, 100}), overlay_button.get());
    stage.overlay_modal = false;
    EXPECT_EQ(stage.touch_target({100, 100}), scene_button.get());
    auto alert_button = touchable(stage.alerts(), "alert", 400, 200);
    // An alert blocks the overlay's button although overlay_modal is still false.
    EXPECT_EQ(stage.touch_target({300, 100}), nullptr);
    EXPECT_EQ(stage.touch_target({400, 200}), alert_button.get());
}

TEST(HitTest, ATouchStaysWithItsObjectAndDisabledObjectsIgnoreIt)
{
    Stage stage;
    std::vector<TouchPhase> seen;
    auto box = touchable(stage.scenes(), "box", 100, 100);
    box->on_touch = [&](const TouchEvent& e) {
        seen.push_back(e.phase);
        return true;
    };
    stage.touch(TouchPhase::began, {100, 100});
    // This point is far outside the box, which still gets the phase because the touch began on it.
    stage.touch(TouchPhase::moved, {400, 300});
    stage.touch(TouchPhase::ended, {400, 300});
    EXPECT_EQ(seen, (std::vector{TouchPhase::began, TouchPhase::moved, TouchPhase::ended}));
    box->enabled = false;
    stage.touch(TouchPhase::began, {100, 100});
    stage.touch(TouchPhase::ended, {100, 100});
    EXPECT_EQ(seen.size(), 3u);
}

} // namespace
} // namespace fg
