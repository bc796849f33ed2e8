// The paint workers run every index of a task exactly once, whether the workers were asleep,
// woken ahead of the task, or woken ahead and gone back to sleep before it came; and they
// stop cleanly when woken ahead of tasks that never come.
#include "platform/sdl/paint_workers.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace fg {
namespace {

using namespace std::chrono_literals;

// Runs a task of `count` indices and checks that each ran once.
void expect_each_index_once(PaintWorkers& workers, int count, const std::string& when)
{
    std::vector<std::atomic<int>> runs(static_cast<std::size_t>(count));
    workers.run(count, [&](int i) {
        std::this_thread::sleep_for(20us); // long enough that the workers take their share
        runs[static_cast<std::size_t>(i)].fetch_add(1);
    });
    for (int i = 0; i < count; ++i)
        ASSERT_EQ(runs[static_cast<std::size_t>(i)].load(), 1) << when << ", index " << i;
}

TEST(PaintWorkers, EveryIndexRunsOnceHoweverTheWorkersWereWaiting)
{
    struct Case {
        const char* name;
        int expects;                       // calls of expect_tasks before the task
        std::chrono::milliseconds before; // then a pause before it
    };
    const Case cases[] = {
        {"asleep", 0, 5ms},
        {"awake from the last task", 0, 0ms},
        {"woken ahead", 1, 0ms},
        {"woken ahead twice", 2, 0ms},
        {"woken ahead, asleep again", 1, 5ms},
    };
    for (int threads : {2, 4}) {
        PaintWorkers workers(threads);
        for (int round = 0; round < 3; ++round)
            for (const Case& c : cases) {
                for (int i = 0; i < c.expects; ++i)
                    workers.expect_tasks();
                std::this_thread::sleep_for(c.before);
                expect_each_index_once(workers, 37, std::string(c.name) + " on " + std::to_string(threads) + " threads");
            }
    }
}

TEST(PaintWorkers, StopWhenWokenAheadOfTasksThatNeverCome)
{
    for (int threads : {1, 3}) {
        PaintWorkers workers(threads);
        workers.expect_tasks(); // starts the workers, then leaves them waiting
        expect_each_index_once(workers, 5, "after a first wake");
        workers.expect_tasks();
    } // joins, without a task to end the wait
}

} // namespace
} // namespace fg
