/*
 * Runs transitions on a virtual clock against a plain struct. A transition gets an owner,
 * properties made of a getter, a setter and a target, and its options; advancing the loop then
 * writes through the setters.
 */
#include "platform/core/event_loop.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace fg {
namespace {

struct Box {
    double x = 0;
};

struct TransitionsTest : ::testing::Test {
    VirtualClock clock{0};
    EventLoop loop{clock};
    std::shared_ptr<Box> box = std::make_shared<Box>();
    TweenProperty x_to(double target)
    {
        // The lambdas hold a raw pointer, so they don't keep the box alive.
        return {[b = box.get()] { return b->x; }, [b = box.get()](double v) { b->x = v; }, target};
    }
};

TEST_F(TransitionsTest, EndsExactlyOnTargetAfterDelayWithOnComplete)
{
    bool done = false;
    loop.transitions().add(box, {x_to(1.0 / 3.0)}, {.time = 250, .delay = 100, .on_complete = [&] { done = true; }});
    // The end is at 100 + 250 = 350 ms: this stops inside the delay, the next advance at 340, the
    // last at 360.
    loop.advance(90);
    EXPECT_EQ(box->x, 0);
    loop.advance(250);
    EXPECT_FALSE(done);
    loop.advance(20);
    EXPECT_TRUE(done);
    EXPECT_EQ(box->x, 1.0 / 3.0);
}

TEST_F(TransitionsTest, EasingShapes)
{
    EXPECT_DOUBLE_EQ(ease_value(Ease::linear, 0.5), 0.5);
    EXPECT_DOUBLE_EQ(ease_value(Ease::out_quad, 0.5), 0.75);
    EXPECT_DOUBLE_EQ(ease_value(Ease::out_quad, 1.0), 1.0);
    loop.transitions().add(box, {x_to(100)}, {.time = 1000, .ease = Ease::out_quad, .on_complete = {}});
    // Half the time gives 1 - 0.5² = 0.75 of the way to 100.
    loop.run_until(500); // frame 30 falls on 500 ms
    EXPECT_NEAR(box->x, 75, 1e-9);
}

TEST_F(TransitionsTest, CancelByHandleByOwnerAndWhenTheOwnerDies)
{
    auto other = std::make_shared<Box>();
    auto by_handle = loop.transitions().add(box, {x_to(10)}, {.time = 100, .on_complete = {}});
    by_handle.cancel();
    loop.transitions().add(box, {x_to(20)}, {.time = 100, .on_complete = {}});
    loop.transitions().cancel_owner(box.get());
    bool completed = false;
    loop.transitions().add(other, {{[o = other.get()] { return o->x; }, [o = other.get()](double v) { o->x = v; }, 5}},
                           {.time = 100, .on_complete = [&] { completed = true; }});
    // Drops the test's only shared_ptr to it. The setter's pointer now dangles, so the transition
    // has to go without calling it or on_complete.
    other.reset();
    loop.advance(200);
    EXPECT_EQ(box->x, 0);
    EXPECT_FALSE(completed);
    EXPECT_EQ(loop.transitions().size(), 0u);
}

} // namespace
} // namespace fg
