// Transitions of numeric properties over a time after a delay, linear or with a quadratic
// ease-out. Each ends exactly on its target values and then calls its on-complete.
// A transition belongs to an owner (a display object); it stops when the owner is gone,
// and can be cancelled by handle or by owner.
#pragma once
#include "platform/core/handler_faults.hpp"
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace fg {

enum class Ease { linear, out_quad };

double ease_value(Ease ease, double t);

struct TweenProperty {
    std::function<double()> get;
    std::function<void(double)> set;
    double target = 0;
    double from = 0;
};

struct TransitionEntry {
    std::weak_ptr<void> owner;
    const void* owner_key = nullptr;
    std::vector<TweenProperty> properties;
    std::int64_t start = 0;
    std::int64_t time = 0;
    Ease ease = Ease::linear;
    bool started = false;
    bool cancelled = false;
    std::function<void()> on_complete;
};

class TransitionHandle {
public:
    TransitionHandle() = default;
    explicit TransitionHandle(std::weak_ptr<TransitionEntry> entry) : m_entry(std::move(entry)) {}
    void cancel();
    bool active() const;

private:
    std::weak_ptr<TransitionEntry> m_entry;
};

class Transitions {
public:
    struct Options {
        std::int64_t time = 500;
        std::int64_t delay = 0;
        Ease ease = Ease::linear;
        std::function<void()> on_complete;
    };

    explicit Transitions(const std::int64_t& now_ms) : m_now(now_ms) {}
    TransitionHandle add(std::shared_ptr<void> owner, std::vector<TweenProperty> properties, Options options);
    void cancel_owner(const void* owner);
    // Moves every transition to the loop's current time.
    void step();
    void cancel_all();
    std::size_t size() const { return m_entries.size(); }

    // Where a callback that throws is reported; it throws on when unset.
    HandlerFaults* faults = nullptr;

private:
    const std::int64_t& m_now;
    std::vector<std::shared_ptr<TransitionEntry>> m_entries;
};

} // namespace fg
