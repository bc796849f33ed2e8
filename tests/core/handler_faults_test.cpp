/*
 * Arms one throwing handler of each kind on a fresh loop and checks that the exception stays
 * inside the loop, is reported in a single line and does not stop a later timer.
 */
#include "platform/core/event_loop.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace fg {
namespace {

// Whatever kind of handler throws, the loop logs it once with the kind and runs on.
TEST(HandlerFaults, AThrowingHandlerIsLoggedOnceAndTheLoopGoesOn)
{
    // The entries are plain function pointers, so their lambdas capture nothing; the static in the
    // transition's case keeps its owner alive after the call returns. The answer throws an int, so
    // catching std::exception alone would not be enough.
    const struct {
        const char* kind;
        void (*arm)(EventLoop&);
    } cases[] = {
        {"timer", [](EventLoop& l) { l.timers().add(10, [](int) { throw std::runtime_error("boom"); }, 3); }},
        {"frame", [](EventLoop& l) { l.frame_callbacks().add([] { throw std::out_of_range("boom"); }); }},
        {"transition", [](EventLoop& l) {
             auto owner = std::make_shared<int>(0);
             static std::shared_ptr<int> keep;
             keep = owner;
             l.transitions().add(owner, {}, {.time = 20, .on_complete = [] { throw std::logic_error("boom"); }});
         }},
        {"answer", [](EventLoop& l) { l.queue().post([] { throw 42; }); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        VirtualClock clock{1'700'000'000};
        EventLoop loop{clock};
        std::vector<std::string> lines;
        loop.faults().set_report([&](const std::string& line) { lines.push_back(line); });
        int later = 0;
        c.arm(loop);
        loop.timers().add(500, [&](int) { ++later; });
        loop.advance(1000);
        EXPECT_EQ(later, 1) << "the other handlers still run";
        // The frame handler throws on every frame of the second, yet one line is expected, so
        // repeats must not be reported.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].rfind(std::string("a ") + c.kind + " handler failed: ", 0), 0u) << lines[0];
        EXPECT_GE(loop.faults().count(), 1u);
    }
}

} // namespace
} // namespace fg
