/*
 * Offers the game to others through Facebook, Twitter and the store page. The store link comes
 * from shared_link; when there is none, the Twitter post goes out without its url and rate_us
 * opens nothing.
 */
#include "online/sharing/outward_links.hpp"

#include "online/sharing/facebook_post.hpp"
#include "online/sharing/shared_link.hpp"

namespace fg {

namespace {

std::string text(const nlohmann::json& event, const char* key)
{
    const auto value = event.find(key);
    return value != event.end() && value->is_string() ? value->get<std::string>() : std::string();
}

std::string flag(const nlohmann::json& event, const char* key)
{
    const auto value = event.find(key);
    return value != event.end() && value->is_boolean() ? (value->get<bool>() ? "true" : "false") : "-";
}

} // namespace

// The empty callback is allowed because the post checks on_posted before calling it.
void share_on_facebook(Game& game) { post_to_facebook(game, {}); }

void share_on_twitter(Game& game)
{
    // Taken as a reference of its own because the callback below needs only the log, which must
    // still exist when the dialog's result arrives.
    OutwardLog& log = game.engine.log();
    const auto link = shared_link(game, "storePageLink");
    nlohmann::json post = {{"service", "twitter"},
                           {"message", std::string("Check out this fun slot machine game for Android ") +
                                           (link ? "Download for free " : "") + "#vegas #slots #casino"},
                           {"image", "promo2.png"}};
    if (link)
        post["url"] = *link;
    game.engine.services().forms->show_social(
        post,
        [&log](const nlohmann::json& event) {
            log.console("twitter: " + text(event, "name") + " type " + text(event, "type") + " action " +
                        text(event, "action") + " limitReached " + flag(event, "limitReached"));
        });
}

void rate_us(Game& game)
{
    if (const auto link = shared_link(game, "storePageLink"))
        game.engine.services().forms->open_url(*link);
}

} // namespace fg
