// A handler that throws is a bug, but one bug must not end the game: the engine runs every
// handler (touch, key, timer, frame, transition, answer, system event) through `guard`,
// which logs what escaped once per kind and message, counts it, and lets the game go on.
#pragma once
#include <cstddef>
#include <exception>
#include <functional>
#include <set>
#include <string>
#include <utility>

namespace fg {

class HandlerFaults {
public:
    using Report = std::function<void(const std::string& line)>;
    void set_report(Report report) { m_report = std::move(report); }

    // True when the handler ran to its end.
    template <class Handler> bool guard(const char* kind, Handler&& handler) noexcept
    {
        try {
            std::forward<Handler>(handler)();
            return true;
        } catch (const std::exception& e) {
            fault(kind, e.what());
        } catch (...) {
            fault(kind, "an exception of unknown type");
        }
        return false;
    }
    // How many handlers have thrown so far.
    std::size_t count() const { return m_count; }

private:
    void fault(const char* kind, const std::string& what) noexcept
    {
        ++m_count;
        try {
            std::string line = std::string("a ") + kind + " handler failed: " + what;
            if (m_told.insert(line).second && m_report)
                m_report(line);
        } catch (...) {
            // Nothing more can be done for a report that itself fails.
        }
    }

    Report m_report;
    std::set<std::string> m_told;
    std::size_t m_count = 0;
};

// Runs `handler` under `faults` when there are any, plainly otherwise.
template <class Handler> void guarded(HandlerFaults* faults, const char* kind, Handler&& handler)
{
    if (faults)
        faults->guard(kind, std::forward<Handler>(handler));
    else
        std::forward<Handler>(handler)();
}

} // namespace fg
