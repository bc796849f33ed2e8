// Where the game's Parse backend lives and how long a request may take, from the
// "backend" object of the build settings: "url", "applicationId", "restApiKey",
// "enabled", and optionally "connectTimeoutMs" and "requestTimeoutMs".
#pragma once
#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace fg {

struct ParseSettings {
    std::string url; // up to and including the mount point, without a trailing "/"
    std::string application_id;
    std::string rest_api_key;
    long connect_timeout_ms = 5000;
    long request_timeout_ms = 15000;

    // The REST client's settings when the build names an address and enables it;
    // nothing otherwise. Default settings name no address: nothing may be sent.
    static std::optional<ParseSettings> from(const nlohmann::json& settings);
    // Why requests must not go to this address, or nothing. Passwords and session tokens
    // travel in the clear over plain http, so it is allowed only to this machine.
    std::optional<std::string> address_problem() const;
};

// Whether `text` can travel as a header value: printable ASCII, nothing that would end
// the header line.
bool header_safe(const std::string& text);

} // namespace fg
