// Credits added or taken in steps every 4 ms, the displays following each step. Runs
// belong to no screen, so leaving a scene loses no credit; when the app is suspended or
// ends, `settle` books what is still due at once so that the save that follows has it.
#pragma once
#include "app/stores/records.hpp"
#include "platform/core/event_loop.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace fg {

class CreditRuns {
public:
    static constexpr std::int64_t step_ms = 4;

    CreditRuns(EventLoop& loop, PlayerScores& playerscores) : m_loop(loop), m_scores(playerscores) {}
    // Adds `total` to `totalcredits` (negative: takes it) in steps of at most `step`, the
    // first at once and one more every 4 ms; a last, smaller step adds any remainder.
    void run(std::int64_t total, std::int64_t step, std::function<void()> after_each);
    // Books every step still due at once and drops the rest of the runs.
    void settle();
    bool running() const;

private:
    struct Run {
        std::int64_t remaining = 0; // signed, still to book
        std::int64_t step = 0;
        std::function<void()> after_each;
        TimerHandle timer;
    };
    void book_step(Run& run);

    EventLoop& m_loop;
    PlayerScores& m_scores;
    std::vector<std::shared_ptr<Run>> m_runs;
};

} // namespace fg
