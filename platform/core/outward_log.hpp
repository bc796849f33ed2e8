// The outward events of the game (saves, sounds, service calls, console lines), kept
// for the driver's `log` command and echoed to stderr for console lines.
#pragma once
#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace fg {

class OutwardLog {
public:
    using MsSource = std::function<long long()>;
    explicit OutwardLog(MsSource ms = [] { return 0LL; }) : m_ms(std::move(ms)) {}

    // Records one event: `kind` plus the fields of `fields` (an object).
    void record(const std::string& kind, nlohmann::json fields = nlohmann::json::object());
    // A diagnostic line for the platform's console.
    void console(const std::string& line);
    // The events since the previous take.
    std::vector<nlohmann::json> take();
    const std::vector<nlohmann::json>& pending() const { return m_events; }
    void set_ms_source(MsSource ms) { m_ms = std::move(ms); }

private:
    MsSource m_ms;
    std::vector<nlohmann::json> m_events;
};

} // namespace fg
