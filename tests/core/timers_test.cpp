/*
 * Drives timers through a loop on a virtual clock, so firing counts and times are exact. Time
 * moves only when a test calls advance(), and callbacks run inside that call.
 */
#include "platform/core/event_loop.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fg {
namespace {

struct LoopFixture : ::testing::Test {
    // Must stay declared before loop: members are initialised in order, and loop is built from it.
    VirtualClock clock{1'700'000'000};
    EventLoop loop{clock};
};

using TimersTest = LoopFixture;

TEST_F(TimersTest, ShortTimerCatchesUpInsideEachFrame)
{
    int fired = 0;
    std::vector<std::int64_t> times;
    // now() counts from zero, not from the clock's start value: the entries run 4, 8, up to 1000.
    loop.timers().add(4, [&](int) { ++fired; times.push_back(loop.now()); }, Timers::forever);
    loop.advance(1000);
    EXPECT_EQ(fired, 250);
    for (std::size_t i = 0; i < times.size(); ++i)
        ASSERT_EQ(times[i], 4 * std::int64_t(i + 1)) << "each firing runs at its own due time";
}

TEST_F(TimersTest, CountedStepsEndOnTime)
{
    int fired = 0;
    TimerHandle steps = loop.timers().add(4, [&](int) { ++fired; }, 375);
    // 375 steps of 4 ms end at 1500; at 1499 the last one is still due.
    loop.advance(1499);
    EXPECT_TRUE(steps.alive());
    EXPECT_EQ(fired, 374);
    loop.advance(1);
    EXPECT_FALSE(steps.alive());
    EXPECT_EQ(fired, 375);
    loop.advance(100);
    EXPECT_EQ(fired, 375);
}

TEST_F(TimersTest, SameInstantFiresInCreationOrderAndEarlierDueFirst)
{
    std::string order;
    loop.timers().add(30, [&](int) { order += 'a'; });
    loop.timers().add(10, [&](int) { order += 'b'; }, 3);
    loop.timers().add(30, [&](int) { order += 'c'; });
    loop.advance(100);
    // b fires at 10, 20 and 30; at 30 all three are due and fire in creation order.
    EXPECT_EQ(order, "bbabc");
}

TEST_F(TimersTest, PauseKeepsTheRemainderAndCancelWorksFromInsideTheCallback)
{
    int ticks = 0;
    // Declared first so that the callback can capture it by reference; it is assigned before
    // advance() first runs the callback.
    TimerHandle handle;
    handle = loop.timers().add(100, [&](int n) {
        ++ticks;
        if (n == 3)
            handle.cancel();
    }, Timers::forever);
    loop.advance(150);
    // The timer fired at 100 and is 50 ms into its next interval.
    handle.pause();
    loop.advance(1000);
    EXPECT_EQ(ticks, 1);
    handle.resume(); // 50 ms were left
    loop.advance(49);
    EXPECT_EQ(ticks, 1);
    loop.advance(1);
    EXPECT_EQ(ticks, 2);
    // Time enough for ten firings, but the third cancels its own timer.
    loop.advance(1000);
    EXPECT_EQ(ticks, 3);
    EXPECT_FALSE(handle.alive());
}

TEST_F(TimersTest, HandlesOutliveTheirTimers)
{
    TimerHandle handle = loop.timers().add(10, [](int) {});
    loop.advance(20);
    // The one-shot fired at 10 ms, so these calls reach a timer that is gone and must do nothing.
    handle.cancel();
    handle.pause();
    handle.resume();
    EXPECT_FALSE(handle.running());
    EXPECT_EQ(loop.timers().size(), 0u);
}

} // namespace
} // namespace fg
