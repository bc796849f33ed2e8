/*
 * Checks the shape of an event before it is handed on. service_event_error picks one check by
 * service name, and that check is put together from the small need and may_be helpers. Throughout,
 * an empty optional means sound and a text is the first fault found, so checks return as soon as a
 * helper reports something.
 */
#include "platform/services/interfaces/service_events.hpp"

#include <initializer_list>

namespace fg {

namespace {

using Error = std::optional<std::string>;

Error need(const nlohmann::json& event, const char* field, nlohmann::json::value_t type, const char* what)
{
    const auto value = event.find(field);
    if (value == event.end())
        return std::string("the event has no \"") + field + "\"";
    // Only boolean is told apart here; every other requested type is tested as a string, so a new
    // kind of field needs its own case.
    const bool fits = type == nlohmann::json::value_t::boolean ? value->is_boolean() : value->is_string();
    if (!fits)
        return std::string("\"") + field + "\" must be " + what;
    return std::nullopt;
}

Error need_bool(const nlohmann::json& event, const char* field)
{
    return need(event, field, nlohmann::json::value_t::boolean, "true or false");
}

Error need_text(const nlohmann::json& event, const char* field)
{
    return need(event, field, nlohmann::json::value_t::string, "a text");
}

// Absent fields pass, but a field that is present must be a boolean; an explicit null is therefore
// refused.
Error may_be_bool(const nlohmann::json& event, std::initializer_list<const char*> fields)
{
    for (const char* field : fields)
        if (event.contains(field))
            if (auto error = need_bool(event, field))
                return error;
    return std::nullopt;
}

Error banner_error(const nlohmann::json& event) { return need_bool(event, "isError"); }

Error video_error(const nlohmann::json& event)
{
    if (auto error = need_text(event, "type"))
        return error;
    // The conversion would throw for a non-string, so need_text has to run before it.
    const std::string type = event["type"];
    if (type == "adStart")
        return need_bool(event, "isError");
    // For example, {"type":"adView","isError":false} is refused because "isCompletedView" is
    // missing.
    if (type == "adView") {
        if (auto error = need_bool(event, "isError"))
            return error;
        return need_bool(event, "isCompletedView");
    }
    // Other types are accepted with no further fields, since the provider may report them.
    return std::nullopt;
}

Error interstitial_error(const nlohmann::json& event)
{
    if (auto error = need_text(event, "name"))
        return error;
    return need_text(event, "response");
}

Error facebook_error(const nlohmann::json& event)
{
    if (auto error = need_text(event, "type"))
        return error;
    // Tested before the type is looked at, so these two flags are held to booleans in each kind of
    // event.
    if (auto error = may_be_bool(event, {"isError", "didComplete"}))
        return error;
    const std::string type = event["type"];
    if (type == "session")
        return need_text(event, "phase");
    if (type == "dialog")
        return need_text(event, "response");
    if (type == "request")
        return std::nullopt;
    // Unlike the video and notification checks, this one refuses types it does not know.
    return "a facebook event is of type \"session\", \"dialog\" or \"request\"";
}

Error twitter_error(const nlohmann::json& event)
{
    if (auto error = need_text(event, "action"))
        return error;
    return may_be_bool(event, {"limitReached"});
}

Error notification_error(const nlohmann::json& event)
{
    if (auto error = need_text(event, "type"))
        return error;
    if (event["type"] == "remoteRegistration")
        return need_text(event, "token");
    return std::nullopt;
}

} // namespace

std::optional<std::string> service_event_error(const std::string& service, const nlohmann::json& event)
{
    // The service is settled before the event is looked at, so an unknown name is reported even
    // when the event is malformed too.
    Error (*check)(const nlohmann::json&) = nullptr;
    if (service == "iads" || service == "admob")
        check = banner_error;
    else if (service == "vungle")
        check = video_error;
    else if (service == "chartboost")
        check = interstitial_error;
    else if (service == "facebook")
        check = facebook_error;
    else if (service == "twitter")
        check = twitter_error;
    else if (service == "notification")
        check = notification_error;
    else
        return "unknown service \"" + service + "\"";
    // find() on a non-object yields end(), so without this test an array would be reported as
    // merely lacking a field.
    if (!event.is_object())
        return "a " + service + " event must be an object";
    return check(event);
}

} // namespace fg
