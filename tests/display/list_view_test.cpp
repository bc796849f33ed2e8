/*
 * Checks how a ListView lays out its rows, clips them and scrolls, by asking the stage which row
 * lies under a fixed point.
 */
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/widgets/list_view.hpp"

#include <gtest/gtest.h>

namespace fg {
namespace {

TEST(ListViewTest, RowsStackAndScrollInsideTheClip)
{
    VirtualClock clock{0};
    EventLoop loop{clock};
    Stage stage;
    auto list = stage.scenes().insert(std::make_shared<ListView>(loop, 200, 100, 25));
    list->set_rows(10, [](int i, Group& row, double w, double h) {
        auto box = row.insert(std::make_shared<RectShape>(w, h));
        // The default anchor is the centre; zero puts the box's top left corner at the row's
        // origin, so it fills the row.
        box->anchor_x = box->anchor_y = 0;
        box->id = "row" + std::to_string(i + 1);
        box->on_touch = [](const TouchEvent&) { return true; };
    });
    EXPECT_EQ(list->row_count(), 10);
    EXPECT_DOUBLE_EQ(list->scroll().content_height(), 250);
    // 60 / 25 is 2.4, so index 2, named row3.
    EXPECT_EQ(stage.touch_target({10, 60})->id, "row3");
    EXPECT_EQ(stage.touch_target({10, 160}), nullptr) << "rows below the clip take no touch";
    list->scroll().drag_by(-100);
    // Scrolled by 100, the same point is at 160 in the content, and 160 / 25 gives index 6.
    EXPECT_EQ(stage.touch_target({10, 60})->id, "row7");
    list->scroll().drag_by(-1000);
    list->scroll().release();
    loop.advance(400);
    // 250 of content less the 100 shown leaves 150.
    EXPECT_DOUBLE_EQ(list->scroll().scroll_offset(), 150) << "pulled past the end it settles on the last rows";
}

} // namespace
} // namespace fg
