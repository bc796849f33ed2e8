#include "services_fixture.hpp"

using nlohmann::json;

namespace fg::test {
namespace {

class AdsStandinTest : public ServicesTest {
protected:
    // Leaves the video asked for but not yet open: the adStart report is still to come, and the
    // caller has to run the loop to get it.
    void start_video(const json& settings = json::object())
    {
        make(settings);
        services.ads->init("vungle", {{"appId", "vungle-id"}}, hear());
        services.ads->set_current("vungle");
        services.ads->show("interstitial", {{"isAutoRotation", false}});
    }
};

struct VideoCase {
    // Becomes the test's name suffix, so it has to be unique in the suite and made of letters,
    // digits or underscores, as GoogleTest requires.
    const char* name;
    json settings;
    std::int64_t skip_at_ms; // -1: watched to the end
    // Read just for videos watched to the end; a skipped case does not use it.
    std::int64_t length_ms;
    bool completed;
};

class VideoEnd : public AdsStandinTest, public ::testing::WithParamInterface<VideoCase> {};

TEST_P(VideoEnd, ReportsStartThenHowTheViewEnded)
{
    const VideoCase& c = GetParam();
    start_video(c.settings);
    EXPECT_TRUE(heard.empty()) << "the video starts with the network's answer, not inside show()";
    // Runs exactly to the first frame, so that the time noted below is the moment the video opened
    // and its length can be measured to the millisecond.
    loop.run_until(EventLoop::frame_time(1));
    ASSERT_EQ(heard, (std::vector<json>{{{"type", "adStart"}, {"isError", false}}}));
    const std::int64_t opened = loop.now();

    // Zero counts as a skip too: the skip button has to be there as soon as the video opens.
    if (c.skip_at_ms >= 0) {
        loop.advance(c.skip_at_ms);
        ASSERT_TRUE(tap("videoskip"));
    } else {
        // Stops one millisecond short, at 4999 for a 5000 ms video, where it must still be
        // showing; the next millisecond has to end it.
        loop.advance(c.length_ms - 1);
        ASSERT_EQ(heard.size(), 1u) << "ended before its length";
        ASSERT_NE(find("advideo"), nullptr);
        loop.advance(1);
    }
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1], (json{{"type", "adView"}, {"isError", false}, {"isCompletedView", c.completed}}));
    EXPECT_EQ(find("advideo"), nullptr);
    EXPECT_EQ(find("videoskip"), nullptr);
    if (c.skip_at_ms < 0) {
        EXPECT_EQ(loop.now() - opened, c.length_ms);
    }
    // Runs well past the full length. After a skip at 2000 ms, an end timer still waiting for 5000
    // ms would fire in this time and add a third report.
    loop.advance(10'000);
    EXPECT_EQ(heard.size(), 2u) << "one view, one report";
}

// The last case shows that videoSeconds sets the length: 2 gives a view that completes at 2000 ms
// instead of the default 5000.
INSTANTIATE_TEST_SUITE_P(
    Cases, VideoEnd,
    ::testing::Values(VideoCase{"watched", json::object(), -1, 5000, true},
                      VideoCase{"skipped", json::object(), 2000, 5000, false},
                      VideoCase{"skippedAtOnce", json::object(), 0, 5000, false},
                      VideoCase{"shorterSetting", {{"standins", {{"videoSeconds", 2}}}}, -1, 2000, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsStandinTest, VideoShowsCountdownAndProgress)
{
    start_video();
    // 17 ms is just over one frame at 60 frames a second (16.67 ms), enough for the video to open.
    loop.advance(17);
    // The cast gives null both when the object is missing and when it is not a Text, so the one
    // assertion covers both.
    auto* countdown = dynamic_cast<Text*>(find("videocountdown"));
    ASSERT_NE(countdown, nullptr);
    EXPECT_EQ(countdown->text(), "Reward in 5 s");
    const double empty = find("videoprogress")->width();
    loop.advance(2500);
    // About 2.5 seconds remain and the label says 3: a part of a second is not cut off.
    EXPECT_EQ(countdown->text(), "Reward in 3 s");
    EXPECT_GT(find("videoprogress")->width(), empty);
}

struct FailCase {
    const char* name;
    const char* provider;
    const char* type; // what is shown; "network" for the interstitial network
    // The whole report, compared exactly; its shape differs between banners, videos and the
    // interstitial network.
    json expected;
    const char* absent_id;
};

class FailingProvider : public AdsStandinTest, public ::testing::WithParamInterface<FailCase> {};

TEST_P(FailingProvider, ReportsTheErrorAndShowsNothing)
{
    const FailCase& c = GetParam();
    // The fail setting is a list of provider names, here with a single entry.
    make({{"standins", {{"fail", {c.provider}}}}});
    // The interstitial network takes other arguments and no set_current(), hence the separate
    // path.
    if (std::string(c.type) == "network") {
        services.interstitials->init("cb-app", "cb-signature", hear());
        services.interstitials->show();
    } else {
        services.ads->init(c.provider, {{"appId", "unit"}}, hear());
        services.ads->set_current(c.provider);
        services.ads->show(c.type, {{"x", 0}, {"y", 100000}});
    }
    loop.advance(17);
    // Comparing the whole vector also rules out a second report.
    EXPECT_EQ(heard, std::vector<json>{c.expected});
    EXPECT_EQ(find(c.absent_id), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailingProvider,
    ::testing::Values(FailCase{"admobBanner", "admob", "banner", {{"isError", true}}, "adbanner"},
                      FailCase{"iadsBanner", "iads", "banner", {{"isError", true}}, "adbanner"},
                      FailCase{"admobInterstitial", "admob", "interstitial", {{"isError", true}}, "adinterstitial"},
                      FailCase{"vungleVideo", "vungle", "interstitial", {{"type", "adStart"}, {"isError", true}},
                               "advideo"},
                      FailCase{"chartboost", "chartboost", "network",
                               {{"name", "interstitial"}, {"response", "failed"}}, "adinterstitial"}),
    [](const auto& info) { return std::string(info.param.name); });

// Both providers are set up side by side with one listener, and set_current() decides which one
// serves the next show(). The order in heard proves it: first the error from iads, then the
// success from admob.
TEST_F(AdsStandinTest, FailingOneProviderLeavesTheOtherServing)
{
    make({{"standins", {{"fail", {"iads"}}}}});
    services.ads->init("iads", {{"appId", "com.example"}}, hear());
    services.ads->init("admob", {{"appId", "unit"}}, hear());
    services.ads->set_current("iads");
    services.ads->show("banner", {{"x", 0}, {"y", 100000}});
    loop.advance(17);
    EXPECT_EQ(find("adbanner"), nullptr);
    services.ads->set_current("admob");
    services.ads->show("banner", {{"x", 0}, {"y", 100000}});
    loop.advance(17);
    EXPECT_EQ(heard, (std::vector<json>{{{"isError", true}}, {{"isError", false}}}));
    EXPECT_NE(find("adbanner"), nullptr);
}

TEST_F(AdsStandinTest, BannerPinsToTheBottomUntilHidden)
{
    make();
    services.ads->init("admob", {{"appId", "unit"}}, hear());
    services.ads->set_current("admob");
    services.ads->show("banner", {{"x", 0}, {"y", 100000}});
    // No frame has run since show(), so the banner is on the stage at once; it is the report that
    // waits for the loop.
    DisplayObject* banner = find("adbanner");
    ASSERT_NE(banner, nullptr);
    // The requested y of 100000 lies far below the stage, and the banner is pulled up until its
    // lower edge meets the stage's.
    EXPECT_DOUBLE_EQ(banner->y + banner->height(), height);
    EXPECT_EQ(banner->x, 0);
    // The strip takes the touches on it; the game beneath never sees them.
    EXPECT_NE(stage.touch_target({10, height - 5}), nullptr);
    EXPECT_EQ(stage.touch_target({10, 10}), nullptr);

    services.ads->hide();
    EXPECT_EQ(find("adbanner"), nullptr);
    const json hidden = logged("ad").back();
    EXPECT_EQ(hidden["call"], "hide");
    EXPECT_EQ(hidden["provider"], "admob");
}

TEST_F(AdsStandinTest, InterstitialCardClosesOnItsButton)
{
    make();
    services.interstitials->init("cb-app", "cb-signature", hear());
    services.interstitials->show();
    loop.advance(17);
    ASSERT_TRUE(tap("interstitialclose"));
    EXPECT_EQ(find("adinterstitial"), nullptr);
    // A single entry: opening the card is not reported, closing it is.
    EXPECT_EQ(heard, (std::vector<json>{{{"name", "interstitial"}, {"response", "closed"}}}));
}

TEST_F(AdsStandinTest, OneFullScreenAdAtATime)
{
    start_video();
    services.interstitials->init("cb-app", "cb-signature", hear());
    // The video has to be open before the second ad is asked for, or there would be nothing to
    // refuse it.
    loop.advance(17);
    services.interstitials->show();
    loop.advance(17);
    // The last entry is read because the video's own adStart came before it.
    EXPECT_EQ(heard.back(), (json{{"name", "interstitial"}, {"response", "failed"}}));
    EXPECT_NE(find("advideo"), nullptr) << "the refused ad leaves the video playing";
}

TEST_F(AdsStandinTest, CallsAreLoggedAsTheDriverReadsThem)
{
    make();
    services.ads->init("admob", {{"appId", "unit"}}, hear());
    services.ads->set_current("admob");
    services.ads->load("interstitial", {{"appId", "inter-unit"}, {"testMode", false}});
    services.ads->show("banner", {{"x", 0}, {"y", 100000}});
    services.interstitials->init("cb-app", "cb-signature", hear());
    services.interstitials->start_session("cb-app", "cb-signature");
    services.interstitials->cache();

    std::vector<json> calls;
    for (auto event : logged("ad")) {
        // These fields are removed so that the comparison rests on provider, call, type and
        // options alone.
        event.erase("ms");
        event.erase("at");
        event.erase("kind");
        calls.push_back(event);
    }
    // Order counts. Calls without options log no options field, and the interstitial service logs
    // under the provider name chartboost with just the appId, leaving the signature out.
    const std::vector<json> expected = {
        {{"provider", "admob"}, {"call", "init"}, {"options", {{"appId", "unit"}}}},
        {{"provider", "admob"}, {"call", "setCurrent"}},
        {{"provider", "admob"},
         {"call", "load"},
         {"type", "interstitial"},
         {"options", {{"appId", "inter-unit"}, {"testMode", false}}}},
        {{"provider", "admob"}, {"call", "show"}, {"type", "banner"}, {"options", {{"x", 0}, {"y", 100000}}}},
        {{"provider", "chartboost"}, {"call", "init"}, {"options", {{"appId", "cb-app"}}}},
        {{"provider", "chartboost"}, {"call", "startSession"}, {"options", {{"appId", "cb-app"}}}},
        {{"provider", "chartboost"}, {"call", "cache"}},
    };
    EXPECT_EQ(calls, expected);
    // Searches the text of the pending log as a whole, not just the ad events compared above.
    EXPECT_EQ(json(log.pending()).dump().find("cb-signature"), std::string::npos);
}

} // namespace
} // namespace fg::test
