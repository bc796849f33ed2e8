#include "tests/advertising/ad_log.hpp"

#include <gtest/gtest.h>

namespace fg {
namespace {

using nlohmann::json;
using testing::ad_calls;
using testing::console_lines;
using testing::deliver;
using testing::Harness;
using testing::headless_options;
using testing::ios_options;
using testing::temp_dir;

// The fallback's own requests are compared with these options too, so it has to ask for the same
// place as the machine does.
const json bottom = {{"x", 0}, {"y", 100000}};

json banner_request(const std::string& provider)
{
    return {{"provider", provider}, {"call", "show"}, {"type", "banner"}, {"options", bottom}};
}
json make_current(const std::string& provider) { return {{"provider", provider}, {"call", "setCurrent"}}; }

TEST(BannerFallbackTest, OnIosAnIadErrorThenAnAdmobErrorEndsWithIadCurrentAfterTwoBannerRequests)
{
    Harness game{ios_options(temp_dir())};
    game.log();
    deliver(game, "iads", {{"isError", true}});
    game.advance(100);
    deliver(game, "admob", {{"isError", true}});
    game.advance(100);
    // The first error makes admob current and the second goes back to iads, each switch coming
    // before its request. Comparing the whole list also rules out a third request.
    EXPECT_EQ(ad_calls(game.log()), (std::vector<json>{make_current("admob"), banner_request("admob"),
                                                       make_current("iads"), banner_request("iads")}));
    EXPECT_EQ(game.game().engine.services().ads->current(), "iads");
    EXPECT_TRUE(game.object("adbanner")["visible"]) << "the stand-in's iAd serves the second request";
}

TEST(BannerFallbackTest, OnIosAFailingIadHandsTheMachinesBannerToAdmob)
{
    auto options = ios_options(temp_dir());
    // The setting must be in place before the harness is built from the options.
    options.settings["standins"]["fail"] = {"iads"};
    Harness game{options};
    // On iOS iads is current after start-up, so this request goes to the provider that is set to
    // fail.
    game.game().engine.services().ads->show("banner", bottom); // as the machine asks for it
    game.advance(100);
    EXPECT_EQ(game.game().engine.services().ads->current(), "admob");
    EXPECT_TRUE(game.object("adbanner")["visible"]);
}

TEST(BannerFallbackTest, OnAndroidAFailingAdmobBannerStaysAway)
{
    auto options = headless_options(temp_dir());
    options.platform_name = "Android";
    options.settings["standins"]["fail"] = {"admob"};
    Harness game{options};
    game.log();
    game.game().engine.services().ads->show("banner", bottom);
    game.advance(100);
    deliver(game, "admob", {{"isError", true}});
    game.advance(1000);
    EXPECT_EQ(ad_calls(game.log()), std::vector<json>{banner_request("admob")});
    EXPECT_EQ(game.game().engine.services().ads->current(), "admob");
    // The banner must be absent altogether, not merely hidden.
    EXPECT_FALSE(game.state()["objects"].contains("adbanner"));
}

TEST(BannerFallbackTest, ABannerThatLoadedChangesNothing)
{
    Harness game{ios_options(temp_dir())};
    game.log();
    // Both providers report success, and neither event may cause a switch or a new request.
    deliver(game, "iads", {{"isError", false}});
    deliver(game, "admob", {{"isError", false}});
    EXPECT_TRUE(ad_calls(game.log()).empty());
}

TEST(InterstitialFallbackTest, AFailedNetworkInterstitialIsReplacedByOneOfTheCurrentProvider)
{
    auto options = headless_options(temp_dir());
    options.settings["standins"]["fail"] = {"chartboost"};
    Harness game{options};
    game.log();
    game.game().engine.services().interstitials->show(); // as the machine asks for one
    game.advance(100);
    const auto events = game.log();
    const auto calls = ad_calls(events);
    // An assertion that ends the test, since the next check reads the second call. The first call
    // is counted but not compared.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1], (json{{"provider", "admob"},
                              {"call", "show"},
                              {"type", "interstitial"},
                              {"options", {{"x", 0}, {"y", 0}, {"appId", "ca-app-pub-0000000000000000/0000000003"}}}}));
    // The line names the provider that takes over, while the one set to fail is chartboost.
    EXPECT_EQ(console_lines(events), std::vector<std::string>{"FAILED showing admob"});
    EXPECT_TRUE(game.object("adinterstitial")["visible"]);
}

TEST(InterstitialFallbackTest, OtherAnswersOfTheNetworkAskForNothing)
{
    Harness game{temp_dir()};
    game.log();
    // All three answers go into one run, so a single request or console line from any of them
    // fails the test.
    for (const char* response : {"closed", "cached", "clicked"})
        deliver(game, "chartboost", {{"name", "interstitial"}, {"response", response}});
    const auto events = game.log();
    EXPECT_TRUE(ad_calls(events).empty());
    EXPECT_TRUE(console_lines(events).empty());
}

} // namespace
} // namespace fg
