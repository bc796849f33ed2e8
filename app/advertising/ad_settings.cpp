/*
 * Copies eight strings out of the build settings, each looked up by its own JSON pointer, into a
 * record that the caller then owns.
 */
#include "app/advertising/ad_settings.hpp"

namespace fg {

namespace {

// `pointer` is a path from the root, such as "/ads/iads/appId", so every object along the way has
// to exist for a value to be found.
std::string text_at(const nlohmann::json& settings, const char* pointer)
{
    const nlohmann::json::json_pointer at(pointer);
    // contains() walks the path without throwing, also through a value of the wrong kind.
    if (!settings.is_object() || !settings.contains(at))
        return {};
    // at() throws on an absent path, hence the check before it. A number stored under the key
    // gives an empty string and is not converted to text.
    const auto& value = settings.at(at);
    return value.is_string() ? value.get<std::string>() : std::string();
}

} // namespace

AdSettings AdSettings::from(const nlohmann::json& settings)
{
    AdSettings ids;
    ids.iads_app_id = text_at(settings, "/ads/iads/appId");
    ids.admob_banner_ios = text_at(settings, "/ads/admob/bannerIos");
    ids.admob_banner_android = text_at(settings, "/ads/admob/bannerAndroid");
    ids.admob_interstitial = text_at(settings, "/ads/admob/interstitial");
    ids.vungle_app_id_ios = text_at(settings, "/ads/vungle/appIdIos");
    ids.vungle_app_id_android = text_at(settings, "/ads/vungle/appIdAndroid");
    ids.chartboost_app_id = text_at(settings, "/ads/chartboost/appId");
    ids.chartboost_signature = text_at(settings, "/ads/chartboost/signature");
    return ids;
}

} // namespace fg
