// The hosted backend (Parse, over its REST interface): user accounts, objects and
// queries. Every call answers once, later, on the main thread; callers act only when
// the answer carries no error. Logged as kind "backend", never with a password.
#pragma once
#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>

namespace fg {

struct BackendAnswer {
    bool is_error = false;
    int code = 0;      // the service's error code when is_error (101: invalid login or no such object, ...)
    std::string error; // the service's error text
    // The service's response, as its REST interface gives it: a user with "objectId"
    // and "username"; {"results":[...]} for a query; {"objectId", "createdAt"} for a new
    // object; {"updatedAt"} for an update.
    nlohmann::json result = nlohmann::json::object();
};

class BackendClient {
public:
    // May be empty: the caller does not look at the answer.
    using Callback = std::function<void(const BackendAnswer&)>;

    virtual ~BackendClient() = default;
    virtual void login(const std::string& username, const std::string& password, Callback on_answer) = 0;
    // `fields` are further fields of the new user.
    virtual void signup(const std::string& username, const std::string& password, const nlohmann::json& fields,
                        Callback on_answer) = 0;
    // `where` uses the service's constraints: equality, {"$gte": v}, ...
    virtual void query(const std::string& class_name, const nlohmann::json& where, std::optional<int> limit,
                       Callback on_answer) = 0;
    virtual void create(const std::string& class_name, const nlohmann::json& fields, Callback on_answer) = 0;
    virtual void update(const std::string& class_name, const std::string& object_id, const nlohmann::json& fields,
                        Callback on_answer) = 0;
    // Deletes the account of the device's session with its Score; the session ends with it.
    // A backend without accounts of its own never answers.
    virtual void delete_account(Callback on_answer) { (void)on_answer; }
    // `listener` runs, on the main thread, each time the service refuses the device's
    // session (error 209): the account must be logged in to again.
    virtual void on_session_ended(std::function<void()> listener) { (void)listener; }
};

} // namespace fg
