/*
 * Starts from the defaults and replaces each one only when its key is present with a usable value,
 * so one bad entry leaves the others in force.
 */
#include "platform/services/desktop/standin_settings.hpp"

namespace fg {

StandinSettings StandinSettings::from(const nlohmann::json& settings)
{
    StandinSettings result;
    // The order matters: the const operator[] requires an existing key, so contains() must come
    // first.
    if (!settings.is_object() || !settings.contains("standins") || !settings["standins"].is_object())
        return result;
    const auto& standins = settings["standins"];
    if (auto fail = standins.find("fail"); fail != standins.end() && fail->is_array())
        for (const auto& name : *fail)
            if (name.is_string())
                result.failing.insert(name.get<std::string>());
    // Zero or a negative length keeps the default.
    if (auto seconds = standins.find("videoSeconds"); seconds != standins.end() && seconds->is_number() &&
                                                      seconds->get<double>() > 0)
        result.video_seconds = seconds->get<double>();
    if (auto token = standins.find("pushToken"); token != standins.end() && token->is_string())
        result.push_token = token->get<std::string>();
    return result;
}

} // namespace fg
