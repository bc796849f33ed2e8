// The build settings that the sharing flows read: links and the Facebook application id.
#pragma once
#include "platform/engine.hpp"

#include <string>

namespace fg {

// A text of the build settings by its JSON pointer ("/links/storePageLink"), or "".
inline std::string build_setting(Engine& engine, const char* pointer)
{
    const auto& settings = engine.settings();
    const nlohmann::json::json_pointer at(pointer);
    return settings.contains(at) && settings.at(at).is_string() ? settings.at(at).get<std::string>() : std::string();
}

} // namespace fg
