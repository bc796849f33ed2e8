// Facebook: log-in with an application id and permissions, and its dialogs (the feed
// dialog). Logged as kind "facebook".
#pragma once
#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace fg {

class FacebookService {
public:
    // Gets {"type":"session","phase":"login"|"loginFailed"|"loginCancelled"},
    // {"type":"dialog","response":TEXT} and {"type":"request"}, each with "name",
    // "isError" and "didComplete".
    using Listener = std::function<void(const nlohmann::json& event)>;

    virtual ~FacebookService() = default;
    // Every log-in starts afresh; `listener` then gets this log-in's events and those of
    // the dialogs opened after it.
    virtual void login(const std::string& app_id, const std::vector<std::string>& permissions,
                       Listener listener) = 0;
    // `kind` is "feed" for a post; `fields` are the dialog's (name, description, link).
    virtual void show_dialog(const std::string& kind, const nlohmann::json& fields) = 0;
    // An event of the service: acted on, then passed to the current listener.
    virtual void receive(const nlohmann::json& event) = 0;
};

} // namespace fg
