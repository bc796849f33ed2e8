#include "app/advertising/advertising.hpp"

#include "app/advertising/ad_settings.hpp"
#include "app/advertising/event_fields.hpp"
#include "app/advertising/video_reward.hpp"

namespace fg {

namespace {

// A y far below the screen pins the banner to the bottom edge.
const nlohmann::json bottom_banner = {{"x", 0}, {"y", 100000}};

// show() is given no provider, so the choice has to be made before it.
void hand_banner_to(AdsService& ads, const std::string& provider)
{
    ads.set_current(provider);
    ads.show("banner", bottom_banner);
}

void on_iads_event(Game& game, const nlohmann::json& event)
{
    if (event_flag(event, "isError"))
        hand_banner_to(*game.engine.services().ads, "admob");
}

// Only iOS has a second banner provider to fall back on; on Android the banner stays away.
void on_admob_event(Game& game, const nlohmann::json& event)
{
    if (event_flag(event, "isError") && is_ios(game.engine))
        hand_banner_to(*game.engine.services().ads, "iads");
}

// A missing or non-string response reads as empty, so nothing but the exact text "failed" brings
// up the interstitial of the ads service.
void on_interstitial_event(Game& game, const std::string& admob_interstitial, const nlohmann::json& event)
{
    if (event_text(event, "response") != "failed")
        return;
    game.engine.log().console("FAILED showing admob");
    game.engine.services().ads->show("interstitial", {{"x", 0}, {"y", 0}, {"appId", admob_interstitial}});
}

} // namespace

bool is_ios(const Engine& engine) { return engine.platform_name() == ios_platform_name; }

// Names the same provider that setup_advertising makes current at start-up; change the two
// together.
std::string banner_provider(const Engine& engine) { return is_ios(engine) ? "iads" : "admob"; }

void setup_advertising(Game& game)
{
    const AdSettings ids = AdSettings::from(game.engine.settings());
    AdsService& ads = *game.engine.services().ads;
    auto iads_listener = [&game](const nlohmann::json& e) { on_iads_event(game, e); };
    auto admob_listener = [&game](const nlohmann::json& e) { on_admob_event(game, e); };
    auto video_listener = [&game](const nlohmann::json& e) { on_video_event(game, e); };
    // iOS sets up both banner providers, because either may have to take over from the other.
    if (is_ios(game.engine)) {
        ads.init("iads", {{"appId", ids.iads_app_id}}, iads_listener);
        ads.init("admob", {{"appId", ids.admob_banner_ios}}, admob_listener);
        ads.init("vungle", {{"appId", ids.vungle_app_id_ios}}, video_listener);
        ads.set_current("iads");
    } else {
        ads.init("admob", {{"appId", ids.admob_banner_android}}, admob_listener);
        ads.init("vungle", {{"appId", ids.vungle_app_id_android}}, video_listener);
        ads.set_current("admob");
    }
    // Loaded under the same id that on_interstitial_event later passes to show().
    ads.load("interstitial", {{"appId", ids.admob_interstitial}, {"testMode", false}});
    // The unit id is copied into the listener because `ids` is gone once this function returns.
    game.engine.services().interstitials->init(
        ids.chartboost_app_id, ids.chartboost_signature,
        [&game, unit = ids.admob_interstitial](const nlohmann::json& e) { on_interstitial_event(game, unit, e); });
}

} // namespace fg
