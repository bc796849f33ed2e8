/*
 * Turns backend calls into Parse REST requests and their answers into callbacks, keeping the
 * player's session along the way. A call is logged and, where it names a class, checked; then it
 * goes to send, which adds address and headers and hands it to the worker, or to refuse, which
 * answers without a request. The worker's answer comes back to settle, which reads it, updates the
 * stored session, logs the outcome and calls the caller back. The session must be brought up to
 * date before that callback, so a call made from inside it uses the new state.
 */
#include "platform/services/parse/parse_client.hpp"

#include "platform/services/parse/backend_log.hpp"
#include "platform/services/parse/url_escape.hpp"

#include <regex>

namespace fg {

namespace {

// Names for the console lines only; they play no part in the request.
const char* call_name(ParseCall call)
{
    switch (call) {
    case ParseCall::login: return "login";
    case ParseCall::signup: return "signup";
    case ParseCall::query: return "query";
    case ParseCall::create: return "create";
    case ParseCall::update: return "update";
    case ParseCall::delete_account: return "delete";
    }
    return "call";
}

// The name goes into the path unescaped, so the whole of it must match: "_User" passes, while
// "a/b", "1a" and an empty name fail.
bool valid_class(const std::string& name)
{
    static const std::regex pattern("[A-Za-z_][A-Za-z0-9_]*");
    return std::regex_match(name, pattern);
}

// Gives the first reason why these settings cannot be used, or nothing. The keys are tested
// because they are sent as header values.
std::optional<std::string> settings_refusal(const ParseSettings& settings)
{
    if (auto problem = settings.address_problem())
        return problem;
    if (!header_safe(settings.application_id) || !header_safe(settings.rest_api_key))
        return std::string("the backend keys hold characters a header cannot carry");
    return std::nullopt;
}

} // namespace

// Members are initialised in the order of their declaration, so m_refusal must stay after
// m_settings. It reads the member because the parameter has been moved from by then.
ParseClient::ParseClient(MainQueue& queue, OutwardLog& log, ParseSettings settings, SessionToken session)
    : m_log(log), m_settings(std::move(settings)), m_session(std::move(session)),
      m_refusal(settings_refusal(m_settings)), m_later(queue), m_worker(queue)
{
    // The client can still be used: send turns each call into a refusal with this reason, so
    // callers get their answer.
    if (m_refusal)
        m_log.console("backend: " + *m_refusal + "; nothing is sent");
}

void ParseClient::login(const std::string& username, const std::string& password, Callback on_answer)
{
    backend_log::login(m_log, username);
    send({ParseCall::login, backend_log::user_class},
         {"POST", "/login", nlohmann::json{{"username", username}, {"password", password}}, false},
         std::move(on_answer));
}

void ParseClient::signup(const std::string& username, const std::string& password, const nlohmann::json& fields,
                         Callback on_answer)
{
    // Logged from the caller's fields, before the password joins the body below.
    backend_log::signup(m_log, username, fields);
    nlohmann::json body = fields.is_object() ? fields : nlohmann::json::object();
    // Name and password are set after the copy, so entries with the same keys in the fields cannot
    // override them.
    body["username"] = username;
    body["password"] = password;
    send({ParseCall::signup, backend_log::user_class}, {"POST", "/users", std::move(body), false},
         std::move(on_answer));
}

void ParseClient::query(const std::string& class_name, const nlohmann::json& where, std::optional<int> limit,
                        Callback on_answer)
{
    // Logged before the checks, so a refused query leaves its entry too.
    backend_log::query(m_log, class_name, where, limit);
    const Call call{ParseCall::query, class_name};
    if (!valid_class(class_name))
        return refuse(call, 103, "Invalid class name.", std::move(on_answer));
    // A limit of 0 is sent; -1 is refused here.
    if (limit && *limit < 0)
        return refuse(call, 102, "Invalid limit.", std::move(on_answer));
    // The condition travels as compact JSON inside the address, hence the escaping. Anything but
    // an object becomes {}, which sets no condition. For class "Item" and limit 5 the path is
    // /classes/Item?where=, the escaped JSON, then &limit=5.
    std::string path = "/classes/" + class_name + "?where=" +
                       url_escape((where.is_object() ? where : nlohmann::json::object()).dump());
    if (limit)
        path += "&limit=" + std::to_string(*limit);
    send(call, {"GET", std::move(path), std::nullopt, false}, std::move(on_answer));
}

void ParseClient::create(const std::string& class_name, const nlohmann::json& fields, Callback on_answer)
{
    backend_log::create(m_log, class_name, fields);
    const Call call{ParseCall::create, class_name};
    if (!valid_class(class_name))
        return refuse(call, 103, "Invalid class name.", std::move(on_answer));
    // The true asks for the session header, which a write carries if a session is held.
    send(call, {"POST", "/classes/" + class_name, fields.is_object() ? fields : nlohmann::json::object(), true},
         std::move(on_answer));
}

void ParseClient::update(const std::string& class_name, const std::string& object_id, const nlohmann::json& fields,
                         Callback on_answer)
{
    backend_log::update(m_log, class_name, object_id, fields);
    const Call call{ParseCall::update, class_name};
    if (!valid_class(class_name))
        return refuse(call, 103, "Invalid class name.", std::move(on_answer));
    // An empty id would leave a path ending in "/", which names no object.
    if (object_id.empty())
        return refuse(call, 101, "Object not found.", std::move(on_answer));
    send(call,
         {"PUT", "/classes/" + class_name + "/" + url_escape(object_id),
          fields.is_object() ? fields : nlohmann::json::object(), true},
         std::move(on_answer));
}

void ParseClient::delete_account(Callback on_answer)
{
    m_log.console("backend: delete account");
    const Call call{ParseCall::delete_account, backend_log::user_class};
    // The body is empty: the session token in the headers is what tells which account is meant.
    send(call, {"POST", "/functions/deleteAccount", nlohmann::json::object(), true}, std::move(on_answer));
}

void ParseClient::end_session()
{
    // Forgotten before the listener runs, so that a listener which starts a new call does not send
    // the old token.
    m_session.forget();
    if (m_session_ended)
        m_session_ended();
}

std::vector<std::string> ParseClient::headers(const Request& request) const
{
    std::vector<std::string> headers = {"X-Parse-Application-Id: " + m_settings.application_id,
                                        "X-Parse-REST-API-Key: " + m_settings.rest_api_key,
                                        "Accept: application/json"};
    if (request.body)
        headers.push_back("Content-Type: application/json");
    // The token is read anew for each request. If there is none, or a header cannot carry it, the
    // request goes out without it and the service decides.
    if (request.with_session)
        if (auto token = m_session.get(); token && header_safe(*token))
            headers.push_back("X-Parse-Session-Token: " + *token);
    return headers;
}

void ParseClient::send(const Call& call, Request request, Callback on_answer)
{
    // Tested before anything is built, so with refused settings no address or key reaches the
    // worker.
    if (m_refusal)
        return refuse(call, parse_connection_failed, *m_refusal, std::move(on_answer));
    HttpRequest http;
    http.method = request.method;
    http.url = m_settings.url + request.path;
    http.headers = headers(request);
    if (request.body)
        http.body = request.body->dump();
    http.connect_timeout_ms = m_settings.connect_timeout_ms;
    http.timeout_ms = m_settings.request_timeout_ms;
    // The closure runs after this method has returned, so it owns copies of the call and the
    // callback. It can hold this because the worker is a member and drops its answers once it is
    // destroyed.
    m_worker.send(std::move(http), [this, call, on_answer = std::move(on_answer)](const HttpResponse& response) {
        settle(call, response, on_answer);
    });
}

void ParseClient::refuse(const Call& call, int code, const std::string& why, Callback on_answer)
{
    // Posted rather than called here, so a caller sees one order of events whether its call was
    // sent or refused. The arguments are captured by value because they are gone by the time it
    // runs.
    m_later.post([this, call, code, why, on_answer = std::move(on_answer)] {
        m_log.console(std::string("backend: ") + call_name(call.kind) + " " + call.class_name + " not sent: " + why);
        if (on_answer)
            on_answer(BackendAnswer{true, code, why, nlohmann::json::object()});
    });
}

void ParseClient::settle(const Call& call, const HttpResponse& response, const Callback& on_answer)
{
    BackendAnswer answer = read_parse_answer(call.kind, response);
    const bool session_refused = answer.is_error && answer.code == parse_invalid_session;
    // Dropped before the callback, so a write made from inside it does not repeat the refused
    // token.
    if (session_refused)
        m_session.forget();
    // Must come before the callback: besides keeping the token, it removes it from the answer the
    // caller sees.
    if (!answer.is_error && (call.kind == ParseCall::login || call.kind == ParseCall::signup))
        take_session(answer);
    // The session goes with the account. The listener is not told, as the caller learns of the
    // deletion from its own answer.
    if (!answer.is_error && call.kind == ParseCall::delete_account)
        m_session.forget();
    log_answer(call, response, answer);
    if (on_answer)
        on_answer(answer);
    // The listener comes after the callback, so the caller has its error before the session's end
    // is announced.
    if (session_refused)
        end_session();
}

// The new session replaces any earlier one, which may belong to another account; an
// answer without a usable token leaves the device without a session.
void ParseClient::take_session(BackendAnswer& answer)
{
    // The lookup and the erase need a JSON object, which read_parse_answer ensures for a success.
    const auto token = answer.result.find("sessionToken");
    if (token != answer.result.end() && token->is_string() && !token->get<std::string>().empty() &&
        header_safe(token->get<std::string>()))
        m_session.keep(token->get<std::string>());
    else
        m_session.forget();
    // Erased last, because the iterator above points at this entry, and in both cases, so an
    // unusable token does not reach the caller either.
    answer.result.erase("sessionToken");
}

// Status and error only: answers carry tokens and players' data, which stay out of logs.
void ParseClient::log_answer(const Call& call, const HttpResponse& response, const BackendAnswer& answer)
{
    // A finished line reads "backend: query Item answered 200" or "backend: update Item answered
    // 404, error 101 Object not found."
    std::string line = std::string("backend: ") + call_name(call.kind) + " " + call.class_name;
    // Status 0 means that no HTTP answer came, so the worker's own reason is written in place of a
    // status.
    if (response.status == 0)
        line += " failed: " + response.failure;
    else
        line += " answered " + std::to_string(response.status);
    // Tested apart from the status, since an answer with status 200 can still be an error. The
    // service's text is cut to 200 bytes to keep the line short.
    if (answer.is_error) {
        line += ", error " + std::to_string(answer.code);
        // The service's texts about a log-in or sign-up may quote what was typed.
        if (call.kind != ParseCall::login && call.kind != ParseCall::signup)
            line += " " + answer.error.substr(0, 200);
    }
    m_log.console(line);
}

} // namespace fg
