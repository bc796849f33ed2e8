// The build settings (service ids and keys, the backend address, links, stand-in choices),
// checked once when they are read: every key the game uses is listed in one table with the
// kind of value it must hold. A key of the wrong kind, or a path through something that is
// not an object, is reported in one line naming the key and what was expected and taken
// out, so every reader finds its default. Adding a setting is one line in the table.
#pragma once
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace fg {

// The settings from the text of a settings file; a text that is not one JSON object, or
// that nests deeper than any settings need, is refused with std::invalid_argument.
nlohmann::json parse_build_settings(std::string_view text);

// Returns the settings with every listed key of the wrong kind removed; `problems` gets
// one line for each. A value that is not an object gives no settings at all.
nlohmann::json checked_build_settings(nlohmann::json settings, std::vector<std::string>& problems);

} // namespace fg
