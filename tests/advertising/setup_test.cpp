/*
 * Checks the advertising set-up done while the game starts, and the session begun at each resume.
 * A parametrised test starts the game once per platform name with made-up identifiers and compares
 * the logged calls, in order, with the expected list. The other tests cover resuming, broken
 * settings and the form of the shipped identifiers. The harness runs the set-up as it is built, so
 * settings have to be changed before that.
 */
#include "tests/advertising/ad_log.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>

namespace fg {
namespace {

using nlohmann::json;
using testing::ad_calls;
using testing::Harness;
using testing::headless_options;
using testing::temp_dir;

// Identifiers unlike the shipped ones, so that a value written in code would show.
const json build_ads = {
    {"iads", {{"appId", "com.example.reels"}}},
    {"admob",
     {{"bannerIos", "ca-app-pub-1111111111111111/1111111111"},
      {"bannerAndroid", "ca-app-pub-2222222222222222/2222222222"},
      {"interstitial", "ca-app-pub-3333333333333333/3333333333"}}},
    {"vungle", {{"appIdIos", "aaaaaaaaaaaaaaaaaaaaaaaa"}, {"appIdAndroid", "bbbbbbbbbbbbbbbbbbbbbbbb"}}},
    {"chartboost", {{"appId", "cccccccccccccccccccccccc"}, {"signature", "dddddddddddddddddddddddddddddddddddddddd"}}},
};

// One platform's expectations: the name given to the engine, the provider current after start-up,
// and the complete list of calls in order.
struct SetupCase {
    std::string platform;
    std::string current;
    std::vector<json> calls;
};

// GoogleTest finds this by argument lookup and prints the platform's name for a failing case;
// without it the struct would be shown as raw bytes.
void PrintTo(const SetupCase& c, std::ostream* os) { *os << c.platform; }

// The parametrised runs are listed under Platforms/AdvertisingSetupTest, so the plain tests below
// can use the same suite name without using this class.
class AdvertisingSetupTest : public ::testing::TestWithParam<SetupCase> {};

TEST_P(AdvertisingSetupTest, InitialisesThePlatformsProvidersWithTheBuildsIdentifiersInOrder)
{
    auto options = headless_options(temp_dir());
    options.platform_name = GetParam().platform;
    options.settings["ads"] = build_ads;
    Harness game{options};
    // This is the log's first read, so it still holds the start-up calls. Comparing whole lists
    // makes an extra, missing or reordered call fail.
    EXPECT_EQ(ad_calls(game.log()), GetParam().calls);
    EXPECT_EQ(game.game().engine.services().ads->current(), GetParam().current);
}

// The provider is left out because the same interstitial identifier is preloaded with whichever
// provider is current on the platform.
const json preload = {{"call", "load"},
                      {"type", "interstitial"},
                      {"options", {{"appId", "ca-app-pub-3333333333333333/3333333333"}, {"testMode", false}}}};
// The signature goes to the network only, never to the log.
const json network_init = {
    {"provider", "chartboost"}, {"call", "init"}, {"options", {{"appId", "cccccccccccccccccccccccc"}}}};

// The call is taken by value, so the shared constant stays unchanged for the other cases.
json with_provider(json call, const std::string& provider)
{
    call["provider"] = provider;
    return call;
}

// iOS initialises iads, admob and vungle, the other platforms admob and vungle only. In each case
// the current provider is set before its interstitial is preloaded, and the network's init comes
// last. The name function turns "iPhone OS" into "iOS" because test names may not contain a space.
INSTANTIATE_TEST_SUITE_P(
    Platforms, AdvertisingSetupTest,
    ::testing::Values(
        SetupCase{"iPhone OS", "iads",
                  {{{"provider", "iads"}, {"call", "init"}, {"options", {{"appId", "com.example.reels"}}}},
                   {{"provider", "admob"},
                    {"call", "init"},
                    {"options", {{"appId", "ca-app-pub-1111111111111111/1111111111"}}}},
                   {{"provider", "vungle"}, {"call", "init"}, {"options", {{"appId", "aaaaaaaaaaaaaaaaaaaaaaaa"}}}},
                   {{"provider", "iads"}, {"call", "setCurrent"}},
                   with_provider(preload, "iads"),
                   network_init}},
        SetupCase{"Android", "admob",
                  {{{"provider", "admob"},
                    {"call", "init"},
                    {"options", {{"appId", "ca-app-pub-2222222222222222/2222222222"}}}},
                   {{"provider", "vungle"}, {"call", "init"}, {"options", {{"appId", "bbbbbbbbbbbbbbbbbbbbbbbb"}}}},
                   {{"provider", "admob"}, {"call", "setCurrent"}},
                   with_provider(preload, "admob"),
                   network_init}},
        // Every platform that is not iOS takes the Android branch.
        SetupCase{"Linux", "admob",
                  {{{"provider", "admob"},
                    {"call", "init"},
                    {"options", {{"appId", "ca-app-pub-2222222222222222/2222222222"}}}},
                   {{"provider", "vungle"}, {"call", "init"}, {"options", {{"appId", "bbbbbbbbbbbbbbbbbbbbbbbb"}}}},
                   {{"provider", "admob"}, {"call", "setCurrent"}},
                   with_provider(preload, "admob"),
                   network_init}}),
    [](const auto& info) { return info.param.platform == "iPhone OS" ? std::string("iOS") : info.param.platform; });

TEST(AdvertisingSetupTest, EveryResumeStartsANewInterstitialSessionWithTheNetworksId)
{
    Harness game{temp_dir()};
    game.log();
    // Two rounds show that the session starts at each resume, not just the first; the log was
    // emptied beforehand, so exactly two calls may appear.
    for (int resume = 0; resume < 2; ++resume) {
        game.system("suspend");
        game.system("resume");
    }
    // This test does not use build_ads, so the expected id is the one from the harness's own
    // settings.
    const json session = {
        {"provider", "chartboost"}, {"call", "startSession"}, {"options", {{"appId", "000000000000000000000003"}}}};
    EXPECT_EQ(ad_calls(game.log()), (std::vector<json>{session, session}));
}

TEST(AdvertisingSetupTest, AnAbsentOrMalformedIdentifierStillLetsTheGameStart)
{
    auto options = headless_options(temp_dir());
    // Covers three kinds of bad input: text where admob's object belongs, a number as vungle's
    // identifier, and no entry at all for iads and chartboost.
    options.settings["ads"] = {{"admob", "not an object"}, {"vungle", {{"appIdAndroid", 42}}}};
    Harness game{options};
    const auto calls = ad_calls(game.log());
    ASSERT_FALSE(calls.empty());
    // The first call is admob's init; its unreadable identifier arrives as an empty string instead
    // of stopping the start.
    EXPECT_EQ(calls.front()["options"], (json{{"appId", ""}}));
    EXPECT_EQ(game.game().engine.services().ads->current(), "admob");
}

// The shipped build settings hold every identifier in its network's form.
TEST(AdvertisingSetupTest, TheShippedIdentifiersHaveTheirNetworksForms)
{
    std::ifstream file(std::string(FG_SOURCE_DIR) + "/settings/fennigold.json");
    // Parsing throws when the file cannot be read or is not valid JSON, which fails the test.
    const json settings = json::parse(file);
    const std::string admob_unit = R"(ca-app-pub-\d{16}/\d{10})";
    const std::vector<std::pair<std::string, std::string>> forms = {
        {"/ads/iads/appId", R"([a-z][a-z0-9-]*(\.[a-z0-9-]+)+)"},
        {"/ads/admob/bannerIos", admob_unit},
        {"/ads/admob/bannerAndroid", admob_unit},
        {"/ads/admob/interstitial", admob_unit},
        {"/ads/vungle/appIdIos", "[0-9a-f]{24}"},
        {"/ads/vungle/appIdAndroid", "[0-9a-f]{24}"},
        {"/ads/chartboost/appId", "[0-9a-f]{24}"},
        {"/ads/chartboost/signature", "[0-9a-f]{40}"},
    };
    for (const auto& [pointer, form] : forms) {
        const json::json_pointer at(pointer);
        // Stops the test at a missing entry, with its path in the message, before the lookup below
        // would throw.
        ASSERT_TRUE(settings.contains(at)) << pointer;
        const std::string value = settings.at(at);
        // The whole value has to match, so extra characters before or after the identifier fail as
        // well.
        EXPECT_TRUE(std::regex_match(value, std::regex(form))) << pointer << " = " << value;
        if (form == admob_unit) {
            // The prefix has 11 characters, then come 16 digits, a slash and 10 digits: 11 + 16 +
            // 1 + 10 = 38.
            EXPECT_EQ(value.size(), 38u) << pointer;
        }
    }
}

} // namespace
} // namespace fg
