// The backend without a server: a tiny object store in memory that answers as the
// Parse REST interface does (same result shapes, same error codes), a frame after each
// call, so that accounts, the leaderboard and sharing can be played on a desktop. It
// forgets everything at the end of the run. The REST client takes its place when the
// build settings name a backend address. Passwords are kept only as salted hashes.
#pragma once
#include "platform/core/event_loop.hpp"
#include "platform/core/outward_log.hpp"
#include "platform/services/backend_client.hpp"
#include "platform/services/later.hpp"
#include "platform/services/standin_settings.hpp"

#include <map>
#include <vector>

namespace fg {

class MemoryBackend final : public BackendClient {
public:
    MemoryBackend(EventLoop& loop, OutwardLog& log, StandinSettings settings);

    void login(const std::string& username, const std::string& password, Callback on_answer) override;
    void signup(const std::string& username, const std::string& password, const nlohmann::json& fields,
                Callback on_answer) override;
    void query(const std::string& class_name, const nlohmann::json& where, std::optional<int> limit,
               Callback on_answer) override;
    void create(const std::string& class_name, const nlohmann::json& fields, Callback on_answer) override;
    void update(const std::string& class_name, const std::string& object_id, const nlohmann::json& fields,
                Callback on_answer) override;

private:
    struct User {
        std::string salt;
        std::string hash;
        nlohmann::json record; // objectId, username, createdAt, updatedAt and the user's fields
    };

    BackendAnswer do_login(const std::string& username, const std::string& password);
    BackendAnswer do_signup(const std::string& username, const std::string& password, const nlohmann::json& fields);
    BackendAnswer do_query(const std::string& class_name, const nlohmann::json& where, std::optional<int> limit);
    BackendAnswer do_create(const std::string& class_name, const nlohmann::json& fields);
    BackendAnswer do_update(const std::string& class_name, const std::string& object_id,
                            const nlohmann::json& fields);
    // Answers at the next frame; a failing backend (stand-in settings) answers that the
    // connection failed.
    void answer(BackendAnswer answer, Callback on_answer);
    std::string next_object_id();
    std::string timestamp() const;

    Clock& m_clock;
    OutwardLog& m_log;
    StandinSettings m_settings;
    std::map<std::string, User> m_users;
    std::map<std::string, std::vector<nlohmann::json>> m_classes;
    long m_next_id = 1;
    Later m_later;
};

} // namespace fg
