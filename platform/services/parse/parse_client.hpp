// The backend over Parse's REST interface: each call one HTTP request on the worker
// thread, answered on the main thread. Log-in and sign-up send their password in a POST
// body, so it is in no address and no log. The session of a log-in or sign-up is kept
// in the key file (never in an answer a caller sees), sent with every write, and
// forgotten when the service answers that it is no longer valid, which the session
// listener hears: the writes of a player's own objects need it, the reads do not.
#pragma once
#include "platform/core/main_queue.hpp"
#include "platform/core/outward_log.hpp"
#include "platform/services/interfaces/backend_client.hpp"
#include "platform/services/parse/http_worker.hpp"
#include "platform/services/desktop/later.hpp"
#include "platform/services/parse/parse_answer.hpp"
#include "platform/services/parse/parse_settings.hpp"
#include "platform/services/parse/session_token.hpp"

#include <optional>
#include <string>
#include <vector>

namespace fg {

class ParseClient final : public BackendClient {
public:
    ParseClient(MainQueue& queue, OutwardLog& log, ParseSettings settings, SessionToken session);

    void login(const std::string& username, const std::string& password, Callback on_answer) override;
    void signup(const std::string& username, const std::string& password, const nlohmann::json& fields,
                Callback on_answer) override;
    void query(const std::string& class_name, const nlohmann::json& where, std::optional<int> limit,
               Callback on_answer) override;
    void create(const std::string& class_name, const nlohmann::json& fields, Callback on_answer) override;
    void update(const std::string& class_name, const std::string& object_id, const nlohmann::json& fields,
                Callback on_answer) override;
    void delete_account(Callback on_answer) override;
    void on_session_ended(std::function<void()> listener) override { m_session_ended = std::move(listener); }

private:
    struct Call {
        ParseCall kind;
        std::string class_name;
    };
    struct Request {
        std::string method;
        std::string path; // under the settings' address, from "/"
        std::optional<nlohmann::json> body;
        bool with_session = false;
    };

    void send(const Call& call, Request request, Callback on_answer);
    // An answer without a request, at the next frame as any other.
    void refuse(const Call& call, int code, const std::string& why, Callback on_answer);
    void settle(const Call& call, const HttpResponse& response, const Callback& on_answer);
    void take_session(BackendAnswer& answer);
    void end_session();
    std::vector<std::string> headers(const Request& request) const;
    void log_answer(const Call& call, const HttpResponse& response, const BackendAnswer& answer);

    OutwardLog& m_log;
    ParseSettings m_settings;
    SessionToken m_session;
    std::optional<std::string> m_refusal; // why nothing may be sent with these settings
    std::function<void()> m_session_ended;
    Later m_later;
    HttpWorker m_worker; // last: stopped before the rest goes
};

} // namespace fg
