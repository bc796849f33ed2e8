// Reading the fields of an ad network's event without trusting their kinds: a field
// that is absent or of another kind reads as false or as the empty text.
#pragma once
#include <nlohmann/json.hpp>

#include <string>

namespace fg {

inline bool event_flag(const nlohmann::json& event, const char* field)
{
    if (!event.is_object())
        return false;
    const auto value = event.find(field);
    return value != event.end() && value->is_boolean() && value->get<bool>();
}

inline std::string event_text(const nlohmann::json& event, const char* field)
{
    if (!event.is_object())
        return {};
    const auto value = event.find(field);
    return value != event.end() && value->is_string() ? value->get<std::string>() : std::string();
}

} // namespace fg
