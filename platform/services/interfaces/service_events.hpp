// The events that each outside service reports to the game, as the driver's `service`
// command hands them over: which services exist and what a sound event of each holds.
#pragma once
#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace fg {

// Why `event` cannot have come from `service`, or nothing when it can.
std::optional<std::string> service_event_error(const std::string& service, const nlohmann::json& event);

} // namespace fg
