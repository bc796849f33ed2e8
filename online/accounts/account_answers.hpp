// Small readers of the backend's answers shared by the account flows.
#pragma once
#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace fg {

// The text under `key`, when it is a non-empty string.
inline std::optional<std::string> answer_text(const nlohmann::json& result, const char* key)
{
    const auto value = result.find(key);
    if (value == result.end() || !value->is_string() || value->get<std::string>().empty())
        return std::nullopt;
    return value->get<std::string>();
}

} // namespace fg
