// The backend session of the account last logged in or signed up on this device: the
// token the service hands out, which its writes of a player's own objects require. It
// lives in the key file of the documents directory under "session_token", written with
// owner-only access; it never goes into the user record or a log.
#pragma once
#include "platform/core/key_file.hpp"

#include <optional>
#include <string>

namespace fg {

class SessionToken final {
public:
    static constexpr const char* key = "session_token";

    explicit SessionToken(std::string key_file_path) : m_file(std::move(key_file_path)) {}
    // The key file of a documents directory.
    static SessionToken in(const std::string& documents_dir);

    std::optional<std::string> get() const;
    void keep(const std::string& token);
    // Logging out, or the service no longer knowing the session.
    void forget();

private:
    KeyFile m_file;
};

} // namespace fg
