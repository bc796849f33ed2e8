// The platform's notifications: registering for remote pushes (the token arrives later
// in a registration event) and local notifications scheduled at a UTC time. Logged as
// kind "notification".
#pragma once
#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <string>

namespace fg {

class NotificationService {
public:
    // Gets {"type":"remoteRegistration","token":TEXT}, {"type":"remote"} and
    // {"type":"local"}.
    using Listener = std::function<void(const nlohmann::json& event)>;

    virtual ~NotificationService() = default;
    virtual void set_listener(Listener listener) = 0;
    virtual void register_device() = 0;
    // A local notification at `at_utc_epoch` (whole seconds) with an alert text and a
    // badge number; it lasts across runs until it is due or cancelled.
    virtual void schedule(std::int64_t at_utc_epoch, const std::string& alert, int badge) = 0;
    virtual void cancel_all() = 0;
    // An event of the platform's notifications, passed to the listener.
    virtual void receive(const nlohmann::json& event) = 0;
};

} // namespace fg
