// The advertising identifiers of the build, read from the "ads" object of the build
// settings. A missing or malformed value reads as empty: a build without an identifier
// still starts, its provider simply serves nothing.
#pragma once
#include <nlohmann/json.hpp>

#include <string>

namespace fg {

struct AdSettings {
    std::string iads_app_id;
    std::string admob_banner_ios;
    std::string admob_banner_android;
    std::string admob_interstitial;
    std::string vungle_app_id_ios;
    std::string vungle_app_id_android;
    std::string chartboost_app_id;
    std::string chartboost_signature;

    // `settings` is the whole build-settings object.
    static AdSettings from(const nlohmann::json& settings);
};

} // namespace fg
