/*
 * Drives the loop with a virtual clock, so frames, wall time and work posted by other threads can
 * be checked without waiting.
 */
#include "platform/core/event_loop.hpp"

#include <gtest/gtest.h>

#include <thread>

namespace fg {
namespace {

TEST(EventLoopTest, SixtyFramesASecondAndTheWallClockFollows)
{
    VirtualClock clock{1'000};
    EventLoop loop{clock};
    int frames = 0;
    loop.frame_callbacks().add([&] { ++frames; });
    loop.advance(1000);
    EXPECT_EQ(frames, 60);
    EXPECT_EQ(clock.now(), 1'001);
    clock.jump(3600);
    EXPECT_EQ(clock.now(), 4'601);
    EXPECT_EQ(loop.now(), 1000) << "a jump runs no game time";
}

TEST(EventLoopTest, FrameCallbacksMayAddAndRemoveWhileRunning)
{
    VirtualClock clock{0};
    EventLoop loop{clock};
    int a = 0, b = 0;
    // Declared before the callback is added, because the callback captures it by reference to
    // remove itself.
    FrameCallbacks::Handle first;
    first = loop.frame_callbacks().add([&] {
        ++a;
        first.remove();
        loop.frame_callbacks().add([&] { ++b; });
    });
    loop.advance(50); // three frames
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2) << "added during frame 1, runs from frame 2";
}

TEST(EventLoopTest, AnswersFromOtherThreadsRunOnTheLoop)
{
    VirtualClock clock{0};
    EventLoop loop{clock};
    std::thread::id ran_on;
    std::thread worker([&] { loop.queue().post([&] { ran_on = std::this_thread::get_id(); }); });
    worker.join();
    // At sixty frames a second a frame lasts about 16.7 ms, so 17 ms are enough for the loop to
    // run the posted answer.
    loop.advance(17);
    EXPECT_EQ(ran_on, std::this_thread::get_id());
}

} // namespace
} // namespace fg
