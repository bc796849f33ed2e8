// The push service client (PushBots): device tokens registered with the service, the
// badge count cleared there, and opened notifications reported. Logged as kind "push".
#pragma once
#include <functional>
#include <string>

namespace fg {

struct PushAnswer {
    bool is_error = false;
    int status = 0; // HTTP status; 200 when the service took the request
};

class PushService {
public:
    using Callback = std::function<void(const PushAnswer&)>;

    virtual ~PushService() = default;
    virtual void init(const std::string& app_id) = 0;
    // Registers `token` (no alias); the answer arrives later on the main thread. An empty
    // token (no registration has completed yet) is answered with an error.
    virtual void register_device(const std::string& token, Callback on_answer) = 0;
    virtual void unregister(const std::string& token) = 0;
    virtual void clear_badge(const std::string& token) = 0;
    // Reports that a push notification has been opened.
    virtual void opened() = 0;
};

} // namespace fg
