// What the driver asks of the game above the engine: its records, its machine, the rigged
// draws and the outside services' events.
#pragma once
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace fg {

class DriverHooks {
public:
    virtual ~DriverHooks() = default;
    virtual nlohmann::json records() = 0;
    // The machine's state, or null when the machine scene does not exist.
    virtual nlohmann::json machine() = 0;
    // Each answers an error text, or nothing when it was done.
    virtual std::optional<std::string> rig_frames(const std::vector<int>& frames) = 0;
    virtual std::optional<std::string> rig_wheel(int peak) = 0;
    virtual std::optional<std::string> deliver_service(const std::string& name, const nlohmann::json& event) = 0;
};

} // namespace fg
