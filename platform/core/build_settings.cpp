/*
 * Turns settings text into a JSON object and strips out the listed values whose type does not fit.
 * Parsing refuses bad text by throwing, while checking edits its own copy of the tree and reports:
 * it follows the dotted path of each table row, erases a misfit and adds a line to the caller's
 * list. The rows share that one tree, so what an earlier row erased is simply absent for the later
 * ones.
 */
#include "platform/core/build_settings.hpp"

#include "platform/core/json_depth.hpp"

#include <stdexcept>
#include <string_view>

namespace fg {

namespace {

using nlohmann::json;

enum class Kind { text, boolean, number, text_list };

struct Setting {
    const char* key; // dotted path
    Kind kind;
};

// Every build setting the game reads.
constexpr Setting settings_table[] = {
    {"backend.url", Kind::text},
    {"backend.applicationId", Kind::text},
    {"backend.restApiKey", Kind::text},
    {"backend.enabled", Kind::boolean},
    {"backend.connectTimeoutMs", Kind::number},
    {"backend.requestTimeoutMs", Kind::number},
    {"push.applicationId", Kind::text},
    {"push.androidSenderId", Kind::text},
    {"ads.iads.appId", Kind::text},
    {"ads.admob.bannerIos", Kind::text},
    {"ads.admob.bannerAndroid", Kind::text},
    {"ads.admob.interstitial", Kind::text},
    {"ads.vungle.appIdIos", Kind::text},
    {"ads.vungle.appIdAndroid", Kind::text},
    {"ads.chartboost.appId", Kind::text},
    {"ads.chartboost.signature", Kind::text},
    {"facebook.appId", Kind::text},
    {"links.facebookWebBase", Kind::text},
    {"links.storePageLink", Kind::text},
    {"links.downloadLinkIos", Kind::text},
    {"links.downloadLinkOther", Kind::text},
    {"standins.videoSeconds", Kind::number},
    {"standins.fail", Kind::text_list},
    {"standins.pushToken", Kind::text},
};

const char* expected(Kind kind)
{
    switch (kind) {
    case Kind::text: return "a text";
    case Kind::boolean: return "true or false";
    case Kind::number: return "a number";
    case Kind::text_list: return "a list of texts";
    }
    return "";
}

bool holds(const json& value, Kind kind)
{
    switch (kind) {
    case Kind::text: return value.is_string();
    case Kind::boolean: return value.is_boolean();
    // Whole and fractional numbers both pass, and the range is not looked at.
    case Kind::number: return value.is_number();
    case Kind::text_list:
        if (!value.is_array())
            return false;
        for (const auto& item : value)
            if (!item.is_string())
                return false;
        // An empty list passes too.
        return true;
    }
    return false;
}

std::string kind_of(const json& value)
{
    if (value.is_string())
        return "a text";
    if (value.is_boolean())
        return "a boolean";
    if (value.is_number())
        return "a number";
    if (value.is_array())
        return "a list";
    if (value.is_object())
        return "an object";
    return "null";
}

// Walks one dotted path down from the root. `at` must point to an object at each turn: the caller
// ensures it for the root, the test before each descent for the levels below.
void check(json& settings, const Setting& setting, std::vector<std::string>& problems)
{
    json* at = &settings;
    std::string_view rest = setting.key;
    std::string path;
    for (;;) {
        // For "ads.iads.appId" the parts are "ads", "iads" and "appId". At the last one `dot` is
        // npos, so substr takes all that is left.
        const auto dot = rest.find('.');
        const std::string part(rest.substr(0, dot));
        path += (path.empty() ? "" : ".") + part;
        const auto it = at->find(part);
        // An absent key is no problem and adds no line.
        if (it == at->end())
            return;
        if (dot == std::string_view::npos) {
            if (!holds(*it, setting.kind)) {
                // The line is built before the erase, which invalidates `it`.
                problems.push_back("settings: " + path + " is " + kind_of(*it) + ", expected " +
                                   expected(setting.kind) + "; the default is used");
                at->erase(it);
            }
            return;
        }
        if (!it->is_object()) {
            problems.push_back("settings: " + path + " is " + kind_of(*it) + ", expected an object; the defaults are used");
            // Erasing the whole branch keeps the report to one line: with "ads" set to 5, the
            // first ads row reports it and the other seven find nothing and return quietly.
            at->erase(it);
            return;
        }
        at = &*it;
        rest = rest.substr(dot + 1);
    }
}

} // namespace

json parse_build_settings(std::string_view text)
{
    // The depth is measured on the raw text, before a tree is built from it.
    if (nests_deeper_than(text))
        throw std::invalid_argument("it nests deeper than " + std::to_string(json_nesting_limit) + " levels");
    // With exceptions off, a syntax error yields a discarded value, which becomes the same
    // exception type as the other refusals.
    json settings = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (settings.is_discarded())
        throw std::invalid_argument("it is not valid JSON");
    if (!settings.is_object())
        throw std::invalid_argument("it is not a JSON object");
    return settings;
}

json checked_build_settings(json settings, std::vector<std::string>& problems)
{
    if (!settings.is_object()) {
        problems.push_back("settings: the settings are " + kind_of(settings) + ", expected an object; the defaults are used");
        return json::object();
    }
    for (const Setting& setting : settings_table)
        check(settings, setting, problems);
    return settings;
}

} // namespace fg
