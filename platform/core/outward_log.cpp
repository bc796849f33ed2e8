#include "platform/core/outward_log.hpp"

#include <iostream>

namespace fg {

void OutwardLog::record(const std::string& kind, nlohmann::json fields)
{
    // "at" always holds the time; "ms" too, unless the event has an "ms" of its own (a cut sound's length).
    const long long at = m_ms();
    nlohmann::json event = {{"ms", at}, {"at", at}, {"kind", kind}};
    for (auto& [key, value] : fields.items())
        event[key] = value;
    m_events.push_back(std::move(event));
}

void OutwardLog::console(const std::string& line)
{
    std::cerr << line << '\n';
    record("console", {{"line", line}});
}

std::vector<nlohmann::json> OutwardLog::take() { return std::exchange(m_events, {}); }

} // namespace fg
