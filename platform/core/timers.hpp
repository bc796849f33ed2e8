// Timers of game time: once, a number of times or without end; paused, resumed and
// cancelled through handles that stay safe to use at any time, also from inside the
// timer's own callback. Timers due at the same instant fire in creation order.
#pragma once
#include "platform/core/handler_faults.hpp"
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace fg {

struct TimerEntry;

class TimerHandle {
public:
    TimerHandle() = default;
    explicit TimerHandle(std::weak_ptr<TimerEntry> entry) : m_entry(std::move(entry)) {}
    void cancel();
    void pause();
    void resume();
    bool running() const;
    bool alive() const;
    // Iterations fired so far.
    int count() const;

private:
    std::weak_ptr<TimerEntry> m_entry;
};

class Timers {
public:
    // The callback gets the iteration number, counting from 1.
    using Callback = std::function<void(int iteration)>;
    static constexpr int forever = 0;

    explicit Timers(const std::int64_t& now_ms) : m_now(now_ms) {}
    // Fires `iterations` times (forever = 0) every `period_ms`, the first one period from now.
    TimerHandle add(std::int64_t period_ms, Callback callback, int iterations = 1);
    // The due time of the earliest running timer, or -1.
    std::int64_t next_due() const;
    // Fires every timer iteration due at or before `until`, in due-time order; `set_now`
    // moves the loop's clock to each firing's due time first.
    void fire_due(std::int64_t until, const std::function<void(std::int64_t)>& set_now);
    void cancel_all();
    std::size_t size() const { return m_entries.size(); }

    // Where a callback that throws is reported; it throws on when unset.
    HandlerFaults* faults = nullptr;

private:
    void prune();
    const std::int64_t& m_now;
    std::vector<std::shared_ptr<TimerEntry>> m_entries;
    std::uint64_t m_next_sequence = 0;
};

struct TimerEntry {
    std::int64_t period = 0;
    std::int64_t due = 0;
    std::int64_t remaining_when_paused = 0;
    int iterations = 1;
    int fired = 0;
    std::uint64_t sequence = 0;
    bool paused = false;
    bool cancelled = false;
    const std::int64_t* now = nullptr;
    Timers::Callback callback;
};

} // namespace fg
