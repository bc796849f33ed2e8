/*
 * Keeps timers as shared entries that the list owns and handles only watch. Handles change flags
 * and due times in place, and firing rescans the list before each callback, so changes made by one
 * callback count for the next choice. Cancelled entries stay in the list until a prune, after
 * which their handles find nothing.
 */
#include "platform/core/timers.hpp"

#include <algorithm>

namespace fg {

void TimerHandle::cancel()
{
    if (auto entry = m_entry.lock())
        entry->cancelled = true;
}

void TimerHandle::pause()
{
    auto entry = m_entry.lock();
    if (!entry || entry->cancelled || entry->paused)
        return;
    entry->paused = true;
    // A timer due at 500 and paused at 420 keeps 80 ms; resumed at 1000, it is due at 1080.
    entry->remaining_when_paused = std::max<std::int64_t>(0, entry->due - *entry->now);
}

void TimerHandle::resume()
{
    auto entry = m_entry.lock();
    if (!entry || entry->cancelled || !entry->paused)
        return;
    entry->paused = false;
    entry->due = *entry->now + entry->remaining_when_paused;
}

bool TimerHandle::running() const
{
    auto entry = m_entry.lock();
    return entry && !entry->cancelled && !entry->paused;
}

bool TimerHandle::alive() const
{
    auto entry = m_entry.lock();
    return entry && !entry->cancelled;
}

int TimerHandle::count() const
{
    auto entry = m_entry.lock();
    // The count falls back to 0 once the entry has been pruned.
    return entry ? entry->fired : 0;
}

TimerHandle Timers::add(std::int64_t period_ms, Callback callback, int iterations)
{
    auto entry = std::make_shared<TimerEntry>();
    // At least 1 ms, since an endless timer with period 0 would stay due and never let fire_due
    // finish.
    entry->period = std::max<std::int64_t>(1, period_ms);
    entry->due = m_now + entry->period;
    entry->iterations = iterations;
    entry->sequence = m_next_sequence++;
    entry->now = &m_now;
    entry->callback = std::move(callback);
    m_entries.push_back(entry);
    return TimerHandle(entry);
}

std::int64_t Timers::next_due() const
{
    std::int64_t best = -1;
    for (const auto& entry : m_entries)
        if (!entry->cancelled && !entry->paused && (best < 0 || entry->due < best))
            best = entry->due;
    return best;
}

void Timers::fire_due(std::int64_t until, const std::function<void(std::int64_t)>& set_now)
{
    for (;;) {
        std::shared_ptr<TimerEntry> next;
        for (const auto& entry : m_entries) {
            if (entry->cancelled || entry->paused || entry->due > until)
                continue;
            // Equal due times are settled by the creation number.
            if (!next || entry->due < next->due || (entry->due == next->due && entry->sequence < next->sequence))
                next = entry;
        }
        if (!next)
            break;
        // Time moves before the callback, so a timer added there counts its period from this
        // firing. The next due time builds on the old one: period 10 and limit 35 fire at 10, 20
        // and 30.
        set_now(next->due);
        ++next->fired;
        const bool last = next->iterations != forever && next->fired >= next->iterations;
        if (last)
            next->cancelled = true;
        else
            next->due += next->period;
        // The callback may add or cancel timers, this one included.
        auto callback = next->callback;
        const int fired = next->fired;
        guarded(faults, "timer", [&] { callback(fired); });
    }
    // Pruning waits until the firing loop is over.
    prune();
}

void Timers::cancel_all()
{
    for (auto& entry : m_entries)
        entry->cancelled = true;
    prune();
}

void Timers::prune()
{
    std::erase_if(m_entries, [](const auto& entry) { return entry->cancelled; });
}

} // namespace fg
