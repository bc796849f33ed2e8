/*
 * Turns the events of the rewarded video into an alert or a reward. on_video_event reads and
 * clears `video_awaited`, which must be set before a view can pay, and grant_video_reward then
 * picks a boost or credits by `adbonus`. A field that is missing from an event counts as false or
 * empty.
 */
#include "app/advertising/video_reward.hpp"

#include "app/advertising/event_fields.hpp"

#include <exception>
#include <functional>

namespace fg {

namespace {

constexpr std::int64_t boost_seconds = 300;
constexpr std::int64_t credits_per_level = 100;

// A refresh of a screen's display must not take the saved grant with it.
void refresh(Game& game, const char* name, const std::function<void()>& update)
{
    try {
        update();
    } catch (const std::exception& e) {
        game.engine.log().console(std::string(name) + " failed: " + e.what());
    }
}

void grant_coins(Game& game)
{
    PlayerScores& p = game.stores.playerscores;
    // The cast makes the product 64 bits wide; at level 7 it adds 100 * 7 = 700 credits.
    p.totalcredits += credits_per_level * static_cast<std::int64_t>(p.level);
    game.stores.save_playerscores();
    // Each refresh is guarded on its own, so a failing menu still lets the scores update.
    refresh(game, "updatemainmenu", [&game] { game.updatemainmenu(); });
    refresh(game, "updatescores", [&game] { game.updatescores(); });
}

} // namespace

void grant_video_reward(Game& game)
{
    if (game.adbonus == "double")
        game.boosts.grantBoost(BoostKind::double_payouts, boost_seconds);
    else if (game.adbonus == "lucky")
        game.boosts.grantBoost(BoostKind::lucky_odds, boost_seconds);
    else if (game.adbonus == "coins")
        grant_coins(game);
}

void on_video_event(Game& game, const nlohmann::json& event)
{
    const std::string type = event_text(event, "type");
    if (type == "adStart" && event_flag(event, "isError")) {
        // A video that could not start is over, so a view event arriving later must not pay.
        game.video_awaited = false;
        game.engine.alerts().show({"Error", "There was an error loading the ad. Try again later.", {"OK"}}, nullptr);
        return;
    }
    if (type != "adView")
        return;
    // The view event ends the video: a repeated one, or one for no video, pays nothing.
    const bool pays = game.video_awaited && !event_flag(event, "isError") && event_flag(event, "isCompletedView");
    // Cleared after `pays` has read it and before the grant; a failed or unfinished view clears it
    // too.
    game.video_awaited = false;
    if (pays)
        grant_video_reward(game);
}

} // namespace fg
