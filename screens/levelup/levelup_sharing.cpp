/*
 * Opens the store page and the Twitter and Facebook dialogs through the engine's services, with
 * the store link taken from the settings. Twitter takes one call, whose outcome is just logged.
 * Facebook takes two steps: a login, then a feed dialog that the login event opens.
 */
#include "screens/levelup/levelup_sharing.hpp"

namespace fg {

namespace {

// A path that is missing gives an empty string; a value there that is not a string makes the JSON
// library throw.
std::string setting(Engine& engine, const char* pointer)
{
    return engine.settings().value(nlohmann::json::json_pointer(pointer), "");
}

// Gives "-" for a key that is missing or not a boolean, so the log tells that apart from false and
// an incomplete event does not throw.
std::string flag(const nlohmann::json& event, const char* key)
{
    const auto value = event.find(key);
    return value != event.end() && value->is_boolean() ? (value->get<bool>() ? "true" : "false") : "-";
}

std::string text(const nlohmann::json& event, const char* key)
{
    const auto value = event.find(key);
    return value != event.end() && value->is_string() ? value->get<std::string>() : "";
}

// Handles both steps of a Facebook post: a session event with phase "login" opens the dialog, and
// a dialog event reports how it ended. Other events are logged and go no further.
void on_facebook_event(Engine& engine, const nlohmann::json& event)
{
    OutwardLog& log = engine.log();
    const std::string type = text(event, "type");
    log.console("facebook: " + text(event, "name") + " isError " + flag(event, "isError") + " didComplete " +
                flag(event, "didComplete") + " type " + type);
    if (type == "session" && text(event, "phase") == "login") {
        engine.services().facebook->show_dialog(
            "feed", {{"name", "Fennigold for Android"},
                     {"description", "Experience the Fennigold now with a Wheel Bonus right on your Android device! "
                                     "Download now for free."},
                     {"link", setting(engine, "/links/storePageLink")}});
    } else if (type == "dialog") {
        const std::string response = text(event, "response");
        log.console("facebook: response " + response);
        // The bare success address counts as cancelled, just like an empty response; one with
        // anything after it does not.
        if (response.empty() || response == "fbconnect://success")
            log.console("CANCELLED");
    }
}

} // namespace

void rate_game(Engine& engine) { engine.services().forms->open_url(setting(engine, "/links/storePageLink")); }

void tweet_game(Engine& engine)
{
    // The listener below holds this reference, so the log has to outlive the dialog.
    OutwardLog& log = engine.log();
    engine.services().forms->show_social(
        {{"service", "twitter"},
         {"message", "Check out this fun slot machine game for Android Download for free #vegas #slots #casino"},
         {"image", "promo2.png"},
         {"url", setting(engine, "/links/storePageLink")}},
        [&log](const nlohmann::json& event) {
            log.console("twitter: " + text(event, "name") + " type " + text(event, "type") + " action " +
                        text(event, "action") + " limitReached " + flag(event, "limitReached"));
        });
}

// Starts the login and returns; the post itself waits for on_facebook_event. The listener keeps a
// reference to the engine, which must still exist when events arrive.
void post_game_to_facebook(Engine& engine)
{
    engine.services().facebook->login(setting(engine, "/facebook/appId"), {"publish_actions"},
                                      [&engine](const nlohmann::json& event) { on_facebook_event(engine, event); });
}

} // namespace fg
