/*
 * Turns a backend call into one JSON entry and records it under the name "backend", with the
 * operation in "op" and the class it concerns in "class". Fields and query conditions pass through
 * without_password on the way, so what is logged is a copy and the caller's own object stays as it
 * was. No state is kept between calls.
 */
#include "platform/services/parse/backend_log.hpp"

namespace fg::backend_log {

namespace {

nlohmann::json without_password(const nlohmann::json& fields)
{
    nlohmann::json shown = fields;
    // Erasing by key throws on JSON that is not an object, so an array or null is returned as it
    // came.
    if (shown.is_object())
        shown.erase("password");
    return shown;
}

} // namespace

void login(OutwardLog& log, const std::string& username)
{
    log.record("backend", {{"op", "login"}, {"class", user_class}, {"fields", {{"username", username}}}});
}

void signup(OutwardLog& log, const std::string& username, const nlohmann::json& fields)
{
    nlohmann::json shown = without_password(fields.is_object() ? fields : nlohmann::json::object());
    // Set after the copy, so the argument wins: fields {"username": "a"} with username "b" log
    // "b".
    shown["username"] = username;
    log.record("backend", {{"op", "signup"}, {"class", user_class}, {"fields", shown}});
}

void query(OutwardLog& log, const std::string& class_name, const nlohmann::json& where, std::optional<int> limit)
{
    nlohmann::json entry = {{"op", "query"}, {"class", class_name}, {"where", without_password(where)}};
    // Without a limit the key is absent, not null.
    if (limit)
        entry["limit"] = *limit;
    log.record("backend", std::move(entry));
}

void create(OutwardLog& log, const std::string& class_name, const nlohmann::json& fields)
{
    log.record("backend", {{"op", "create"}, {"class", class_name}, {"fields", without_password(fields)}});
}

void update(OutwardLog& log, const std::string& class_name, const std::string& object_id,
            const nlohmann::json& fields)
{
    log.record("backend", {{"op", "update"},
                           {"class", class_name},
                           {"objectId", object_id},
                           {"fields", without_password(fields)}});
}

} // namespace fg::backend_log
