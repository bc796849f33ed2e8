/*
 * Runs the Facebook post as a chain of events. The log-in call registers one callback, and each
 * event it receives goes to on_event, which logs it and picks the next step. A session event in
 * the login phase opens the feed dialog; a dialog event brings the response that posted turns into
 * a Shares object and a call of on_posted. Nothing but the captured game and callback is carried
 * from one event to the next.
 */
#include "online/sharing/facebook_post.hpp"

#include "online/sharing/build_settings.hpp"
#include "online/sharing/shared_link.hpp"
#include "online/sharing/post_address.hpp"

namespace fg {

namespace {

// Three answers for the log: "true", "false", or "-" when the key is absent or holds something
// other than a boolean.
std::string flag(const nlohmann::json& event, const char* key)
{
    const auto value = event.find(key);
    return value != event.end() && value->is_boolean() ? (value->get<bool>() ? "true" : "false") : "-";
}

std::string text(const nlohmann::json& event, const char* key)
{
    const auto value = event.find(key);
    return value != event.end() && value->is_string() ? value->get<std::string>() : std::string();
}

void open_feed_dialog(Game& game)
{
    const auto link = shared_link(game, "storePageLink");
    nlohmann::json fields = {{"name", "Fennigold for Android"},
                             {"description", std::string("Experience the Fennigold now with a Wheel Bonus right on your "
                                                         "Android device!") +
                                                 (link ? " Download now for free." : "")}};
    if (link)
        fields["link"] = *link;
    game.engine.services().facebook->show_dialog("feed", fields);
}

void posted(Game& game, const std::string& response, const std::function<void()>& on_posted)
{
    OutwardLog& log = game.engine.log();
    if (feed_dialog_cancelled(response)) {
        log.console("CANCELLED");
        return;
    }
    // A response without readable ids creates no Shares object, yet it still counts as a post and
    // on_posted runs below.
    if (auto address = post_address(build_setting(game.engine, "/links/facebookWebBase"), response))
        game.engine.services().backend->create("Shares", {{"URL", *address}}, {});
    else
        log.console("facebook: no post address in the response");
    if (on_posted)
        on_posted();
}

void on_event(Game& game, const nlohmann::json& event, const std::function<void()>& on_posted)
{
    const std::string type = text(event, "type");
    game.engine.log().console("facebook: " + text(event, "name") + " isError " + flag(event, "isError") +
                              " didComplete " + flag(event, "didComplete") + " type " + type);
    if (type == "session" && text(event, "phase") == "login") {
        open_feed_dialog(game);
    } else if (type == "dialog") {
        // A dialog event without a text response gives an empty string here, which posted treats
        // as cancelled.
        const std::string response = text(event, "response");
        game.engine.log().console("facebook: response " + response);
        posted(game, response, on_posted);
    }
}

} // namespace

void post_to_facebook(Game& game, std::function<void()> on_posted)
{
    // The callback holds the game by reference, so the game must outlive the flow.
    game.engine.services().facebook->login(
        build_setting(game.engine, "/facebook/appId"), {"publish_actions"},
        [&game, on_posted = std::move(on_posted)](const nlohmann::json& event) { on_event(game, event, on_posted); });
}

} // namespace fg
