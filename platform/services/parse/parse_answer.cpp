/*
 * Sorts an HTTP answer into a success with its JSON body or an error with a code and a text. The
 * checks run from the outside in: whether an answer came, whether it is JSON, whether it reports
 * an error, whether its status is a success, and last whether it holds what this kind of call
 * needs. A later check relies on the earlier ones having passed. No state is kept.
 */
#include "platform/services/parse/parse_answer.hpp"

namespace fg {

namespace {

// The result is an empty object, not null, so key lookups on an error still work.
BackendAnswer failure(int code, std::string error) { return {true, code, std::move(error), nlohmann::json::object()}; }

bool success_status(long status) { return status >= 200 && status < 300; }

int code_in(const nlohmann::json& body)
{
    const auto code = body.find("code");
    // A missing code, or one that is not an integer such as "101" in quotes, reads as 1.
    return code != body.end() && code->is_number_integer() ? code->get<int>() : parse_internal_error;
}

std::string text_in(const nlohmann::json& value)
{
    // Text in another form is kept as JSON: {"a": 1} becomes {"a":1}.
    return value.is_string() ? value.get<std::string>() : value.dump();
}

bool has_text(const nlohmann::json& body, const char* key)
{
    const auto value = body.find(key);
    return value != body.end() && value->is_string() && !value->get<std::string>().empty();
}

// Whether a successful answer holds what the caller of `call` relies on.
bool complete(ParseCall call, nlohmann::json& body)
{
    switch (call) {
    case ParseCall::login:
        return has_text(body, "objectId") && has_text(body, "username");
    case ParseCall::signup:
    case ParseCall::create:
        return has_text(body, "objectId");
    case ParseCall::query: {
        const auto results = body.find("results");
        if (results == body.end() || !results->is_array())
            return false;
        // Only objects can be rows; anything else in the list is left out.
        nlohmann::json objects = nlohmann::json::array();
        for (auto& item : *results)
            if (item.is_object())
                objects.push_back(std::move(item));
        *results = std::move(objects);
        // An empty list is complete, so a query that matches nothing succeeds.
        return true;
    }
    // Nothing in an update's answer is relied on, so an empty object will do.
    case ParseCall::update:
        return true;
    case ParseCall::delete_account: {
        // A cloud function's answer is {"result": ...}; this one's says what it did.
        const auto result = body.find("result");
        return result != body.end() && result->is_object() && result->value("deleted", false) == true;
    }
    }
    return false;
}

} // namespace

BackendAnswer read_parse_answer(ParseCall call, const HttpResponse& response)
{
    if (response.status == 0)
        return response.timed_out ? failure(parse_timeout, "The request timed out.")
                                  : failure(parse_connection_failed, "The connection failed.");
    // The false turns off exceptions; malformed text gives a discarded value instead.
    nlohmann::json body = nlohmann::json::parse(response.body, nullptr, false);
    if (body.is_discarded())
        return success_status(response.status)
                   ? failure(parse_invalid_json, "The answer is not JSON.")
                   : failure(parse_connection_failed, "The service answered HTTP " + std::to_string(response.status) + ".");
    // Tested before the status, so a body with "error" is a failure even under HTTP 200.
    if (body.is_object() && body.contains("error"))
        return failure(code_in(body), text_in(body["error"]));
    if (!success_status(response.status)) {
        // "message" counts only under a failed status; in a successful answer it is ordinary data.
        if (body.is_object() && body.contains("message"))
            return failure(code_in(body), text_in(body["message"]));
        return failure(parse_internal_error, "The service answered HTTP " + std::to_string(response.status) + ".");
    }
    // A log-in answered 200 with {} ends here, as it has no objectId.
    if (!body.is_object() || !complete(call, body))
        return failure(parse_invalid_json, "The answer lacks what the call needs.");
    return {false, 0, {}, std::move(body)};
}

} // namespace fg
