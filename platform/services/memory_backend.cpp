/*
 * Answers backend calls from two maps, one of users by name and one of object lists by class. Each
 * public call writes its log entry, runs the matching do_ method at once and passes the result to
 * answer(), which posts the callback for later. Stored data has therefore already changed when the
 * caller hears of it, and calls take effect in the order they are made. Users are kept apart from
 * the classes, so a query does not find them.
 */
#include "platform/services/memory_backend.hpp"

#include "platform/services/backend_log.hpp"
#include "platform/services/sha256.hpp"
#include "platform/services/where_match.hpp"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <random>
#include <regex>

namespace fg {

namespace {

constexpr int default_limit = 100;
constexpr int password_rounds = 2000;

BackendAnswer failure(int code, std::string error) { return {true, code, std::move(error), nlohmann::json::object()}; }
BackendAnswer success(nlohmann::json result) { return {false, 0, {}, std::move(result)}; }

// Eight device values are joined as decimal text and hashed into 64 hex digits, of which the
// callers keep 32.
std::string random_hex()
{
    std::random_device device;
    std::string seed;
    for (int i = 0; i < 8; ++i)
        seed += std::to_string(device());
    return hex(sha256(seed));
}

// The first round hashes salt, colon and password; the loop starts at 1 and so adds 1999 rounds
// over salt and previous digest. Signup and login must both go through here, or the hashes would
// not match.
std::string password_hash(const std::string& salt, const std::string& password)
{
    std::string digest = hex(sha256(salt + ":" + password));
    for (int i = 1; i < password_rounds; ++i)
        digest = hex(sha256(salt + digest));
    return digest;
}

bool valid_class(const std::string& name)
{
    // regex_match must cover the whole name: "Score2" passes, while "2Score", "_Score" and an
    // empty name do not.
    static const std::regex pattern("[A-Za-z][A-Za-z0-9_]*");
    return std::regex_match(name, pattern);
}

// Why the service would refuse to store `fields`, or nothing.
std::optional<BackendAnswer> fields_error(const nlohmann::json& fields)
{
    static const std::regex pattern("[A-Za-z][A-Za-z0-9_]*");
    if (!fields.is_object())
        return failure(107, "fields must be an object");
    // The three reserved names are set by the backend itself; letting them through would allow an
    // update to change an object's identity.
    for (const auto& [key, value] : fields.items())
        if (!std::regex_match(key, pattern) || key == "objectId" || key == "createdAt" || key == "updatedAt")
            return failure(105, "Invalid field name: " + key + ".");
    return std::nullopt;
}

} // namespace

// The clock and the log are held by reference, so both must outlive the backend.
MemoryBackend::MemoryBackend(EventLoop& loop, OutwardLog& log, StandinSettings settings)
    : m_clock(loop.clock()), m_log(log), m_settings(std::move(settings)), m_later(loop.queue())
{
}

void MemoryBackend::answer(BackendAnswer answer, Callback on_answer)
{
    // Replaces whatever the do_ method returned, success or error alike.
    if (m_settings.fails("backend"))
        answer = failure(100, "The connection failed.");
    // The posted function owns its answer and callback, because the caller's arguments may be gone
    // when it runs. Without a callback nothing is posted.
    if (on_answer)
        m_later.post([answer = std::move(answer), on_answer = std::move(on_answer)] { on_answer(answer); });
}

// Users and objects draw on one counter, so an id is unique across classes too. The first is
// "m000000001".
std::string MemoryBackend::next_object_id()
{
    char id[16];
    std::snprintf(id, sizeof id, "m%09ld", m_next_id++);
    return id;
}

std::string MemoryBackend::timestamp() const
{
    // The cast drops fractions of a second, which is why the milliseconds are written as a fixed
    // 000.
    const std::time_t now = static_cast<std::time_t>(m_clock.now());
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S.000Z", &utc);
    return text;
}

void MemoryBackend::login(const std::string& username, const std::string& password, Callback on_answer)
{
    backend_log::login(m_log, username);
    answer(do_login(username, password), std::move(on_answer));
}

void MemoryBackend::signup(const std::string& username, const std::string& password, const nlohmann::json& fields,
                           Callback on_answer)
{
    backend_log::signup(m_log, username, fields);
    answer(do_signup(username, password, fields), std::move(on_answer));
}

void MemoryBackend::query(const std::string& class_name, const nlohmann::json& where, std::optional<int> limit,
                          Callback on_answer)
{
    backend_log::query(m_log, class_name, where, limit);
    answer(do_query(class_name, where, limit), std::move(on_answer));
}

void MemoryBackend::create(const std::string& class_name, const nlohmann::json& fields, Callback on_answer)
{
    backend_log::create(m_log, class_name, fields);
    answer(do_create(class_name, fields), std::move(on_answer));
}

void MemoryBackend::update(const std::string& class_name, const std::string& object_id,
                           const nlohmann::json& fields, Callback on_answer)
{
    backend_log::update(m_log, class_name, object_id, fields);
    answer(do_update(class_name, object_id, fields), std::move(on_answer));
}

BackendAnswer MemoryBackend::do_login(const std::string& username, const std::string& password)
{
    // An unknown name and a wrong password give the same answer, so the caller cannot tell which
    // it was. The name is tested first because the hash needs the user's salt.
    const auto user = m_users.find(username);
    if (user == m_users.end() || password_hash(user->second.salt, password) != user->second.hash)
        return failure(101, "Invalid username/password.");
    // A copy, so that the session token goes to the caller and not into the stored record.
    nlohmann::json result = user->second.record;
    result["sessionToken"] = "r:" + random_hex().substr(0, 32);
    return success(std::move(result));
}

BackendAnswer MemoryBackend::do_signup(const std::string& username, const std::string& password,
                                       const nlohmann::json& fields)
{
    if (username.empty())
        return failure(200, "bad or missing username");
    if (password.empty())
        return failure(201, "password is required");
    // Null stands for no further fields; fields_error would refuse it as a non-object.
    const nlohmann::json extra = fields.is_null() ? nlohmann::json::object() : fields;
    if (auto error = fields_error(extra))
        return *error;
    // Both names fit the field pattern, so fields_error lets them pass. A password stored here
    // would sit in the record in plain text and come back at login.
    if (extra.contains("password") || extra.contains("username"))
        return failure(105, "username and password go as their own arguments");
    // The last check before anything is stored; a refused signup uses up no id.
    if (m_users.count(username))
        return failure(202, "Account already exists for this username.");
    User user;
    user.salt = random_hex().substr(0, 32);
    user.hash = password_hash(user.salt, password);
    user.record = extra;
    user.record["objectId"] = next_object_id();
    user.record["username"] = username;
    user.record["createdAt"] = user.record["updatedAt"] = timestamp();
    // Built before the user is moved into the map, since the move empties its record.
    nlohmann::json result = {{"objectId", user.record["objectId"]},
                             {"createdAt", user.record["createdAt"]},
                             {"sessionToken", "r:" + random_hex().substr(0, 32)}};
    m_users.emplace(username, std::move(user));
    return success(std::move(result));
}

BackendAnswer MemoryBackend::do_query(const std::string& class_name, const nlohmann::json& where,
                                      std::optional<int> limit)
{
    if (!valid_class(class_name))
        return failure(103, "Invalid class name: " + class_name + ".");
    if (auto error = where_error(where))
        return failure(102, *error);
    // Must precede the cast below, which would turn -1 into a huge count.
    if (limit && *limit < 0)
        return failure(102, "Invalid limit.");
    const auto wanted = static_cast<std::size_t>(limit.value_or(default_limit));
    nlohmann::json results = nlohmann::json::array();
    // A class that nothing was created in gives an empty result, not an error. Using find() keeps
    // a query from adding the class.
    if (const auto objects = m_classes.find(class_name); objects != m_classes.end())
        for (const auto& object : objects->second) {
            // Tested before adding, so a limit of 0 returns nothing. Matches come in order of
            // creation, and those past the limit are left out.
            if (results.size() >= wanted)
                break;
            if (where_matches(object, where))
                results.push_back(object);
        }
    return success({{"results", std::move(results)}});
}

BackendAnswer MemoryBackend::do_create(const std::string& class_name, const nlohmann::json& fields)
{
    if (!valid_class(class_name))
        return failure(103, "Invalid class name: " + class_name + ".");
    if (auto error = fields_error(fields))
        return *error;
    nlohmann::json object = fields;
    object["objectId"] = next_object_id();
    object["createdAt"] = object["updatedAt"] = timestamp();
    // The first object of a class creates its list.
    m_classes[class_name].push_back(object);
    return success({{"objectId", object["objectId"]}, {"createdAt", object["createdAt"]}});
}

BackendAnswer MemoryBackend::do_update(const std::string& class_name, const std::string& object_id,
                                       const nlohmann::json& fields)
{
    if (!valid_class(class_name))
        return failure(103, "Invalid class name: " + class_name + ".");
    if (auto error = fields_error(fields))
        return *error;
    const auto objects = m_classes.find(class_name);
    // Unlike a query, an update of an unknown class is an error, the same one as for an unknown
    // object.
    if (objects == m_classes.end())
        return failure(101, "Object not found.");
    const auto object = std::find_if(objects->second.begin(), objects->second.end(), [&](const nlohmann::json& o) {
        return o.value("objectId", "") == object_id;
    });
    if (object == objects->second.end())
        return failure(101, "Object not found.");
    // Merges at the top level only: {"score":9} on {"score":5,"name":"a"} keeps the name, but a
    // nested object is replaced whole.
    for (const auto& [key, value] : fields.items())
        (*object)[key] = value;
    (*object)["updatedAt"] = timestamp();
    return success({{"updatedAt", (*object)["updatedAt"]}});
}

} // namespace fg
