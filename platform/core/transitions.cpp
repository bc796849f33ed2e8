/*
 * step() moves the queued tweens to the time on a clock held by reference, so the clock has to
 * advance first. add() hands back a handle that watches its entry weakly and never keeps it alive.
 * Cancelling raises a flag on the entry, which step() checks before it drops the entry from the
 * list.
 */
#include "platform/core/transitions.hpp"

#include <algorithm>

namespace fg {

double ease_value(Ease ease, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    switch (ease) {
    case Ease::out_quad:
        return t * (2.0 - t);
    case Ease::linear:
        break;
    }
    return t;
}

void TransitionHandle::cancel()
{
    if (auto entry = m_entry.lock())
        entry->cancelled = true;
}

bool TransitionHandle::active() const
{
    auto entry = m_entry.lock();
    return entry && !entry->cancelled;
}

TransitionHandle Transitions::add(std::shared_ptr<void> owner, std::vector<TweenProperty> properties,
                                  Options options)
{
    auto entry = std::make_shared<TransitionEntry>();
    entry->owner_key = owner.get();
    entry->owner = owner;
    entry->properties = std::move(properties);
    entry->start = m_now + std::max<std::int64_t>(0, options.delay);
    entry->time = std::max<std::int64_t>(0, options.time);
    entry->ease = options.ease;
    entry->on_complete = std::move(options.on_complete);
    m_entries.push_back(entry);
    return TransitionHandle(entry);
}

void Transitions::cancel_owner(const void* owner)
{
    for (auto& entry : m_entries)
        if (entry->owner_key == owner)
            entry->cancelled = true;
}

void Transitions::step()
{
    // Completions may add transitions; only those present now move in this step.
    const auto current = m_entries;
    for (const auto& entry : current) {
        if (entry->cancelled || m_now < entry->start)
            continue;
        if (entry->owner.expired()) {
            entry->cancelled = true;
            continue;
        }
        // Start values are read on the first step after the delay, not in add(), so a tween sets
        // out from wherever the property is by then.
        if (!entry->started) {
            entry->started = true;
            for (auto& property : entry->properties)
                property.from = property.get();
        }
        // The zero test also keeps the division below from dividing by zero. With start 100, time
        // 500 and now 350, t is 0.5, or 0.75 with out_quad.
        const bool done = entry->time == 0 || m_now >= entry->start + entry->time;
        const double t = done ? 1.0 : ease_value(entry->ease, double(m_now - entry->start) / double(entry->time));
        for (auto& property : entry->properties)
            property.set(done ? property.target : property.from + (property.target - property.from) * t);
        if (done) {
            // Set before the callback, so the handle already reads inactive inside it and the
            // tween cannot complete twice if the callback throws out of step().
            entry->cancelled = true;
            if (entry->on_complete)
                guarded(faults, "transition", entry->on_complete);
        }
    }
    std::erase_if(m_entries, [](const auto& entry) { return entry->cancelled; });
}

void Transitions::cancel_all()
{
    // A step() in progress walks its own copy of the list, so the flags stop what clearing alone
    // would not.
    for (auto& entry : m_entries)
        entry->cancelled = true;
    m_entries.clear();
}

} // namespace fg
