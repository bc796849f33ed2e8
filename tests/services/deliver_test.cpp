#include "services_fixture.hpp"

using nlohmann::json;

namespace fg::test {
namespace {

// Every service with its listener set, and the full-screen and dialog stand-ins open.
class DeliverTest : public ServicesTest {
protected:
    void SetUp() override
    {
        make();
        // The listener outlives its loop pass, so it captures provider by value; that copy is what
        // tells the three otherwise identical listeners apart.
        for (const char* provider : {"iads", "admob", "vungle"})
            services.ads->init(provider, {{"appId", "id"}},
                               [this, provider](const json& e) { hear_from(provider, e); });
        services.interstitials->init("cb-app", "cb-signature", [this](const json& e) { hear_from("chartboost", e); });
        services.notifications->set_listener([this](const json& e) { hear_from("notification", e); });
        services.facebook->login("1234567890123456", {"publish_actions"},
                                 [this](const json& e) { hear_from("facebook", e); });
        // The social listener is handed over together with the panel, so this call is also what
        // gives later twitter events someone to reach.
        services.forms->show_social({{"service", "twitter"}, {"message", "m"}, {"url", "u"}},
                                    [this](const json& e) { hear_from("twitter", e); });
        // show() takes no provider name, so the one that is to play the video has to be chosen
        // first.
        services.ads->set_current("vungle");
        services.ads->show("interstitial", {{"isAutoRotation", false}});
        // Time passes before the list is cleared, so an event still waiting in the loop is taken
        // in and dropped here instead of being left for the test body.
        loop.advance(17);
        heard.clear(); // the video's own "adStart"
    }

    // Keeps each event under its service's name: {"isError": true} from iads becomes {"iads":
    // {"isError": true}}. Comparing heard then checks who was told as well as what was said.
    void hear_from(const std::string& service, const json& event) { heard.push_back({{service, event}}); }
};

// One accepted event. What is heard has its own field because it can differ from what was
// delivered: twitter events gain a name, a type and, if absent, limitReached.
struct DeliverCase {
    const char* name;
    const char* service;
    json event;
    json heard;              // what the listener gets
    const char* closed_id;   // a stand-in the event closes, or ""
    const char* kept_id;     // a stand-in it leaves open, or ""
};

// SetUp runs anew for each row, so a panel closed by one case is open again for the next.
class DeliverEach : public DeliverTest, public ::testing::WithParamInterface<DeliverCase> {};

TEST_P(DeliverEach, ReachesTheListenerAndActsAsTheService)
{
    const DeliverCase& c = GetParam();
    // An empty optional means the event was accepted. The test stops here otherwise, as the checks
    // below make sense only for an accepted event.
    ASSERT_EQ(services.deliver(c.service, c.event), std::nullopt);
    // Compares the whole list, so an event heard twice, or by a second service's listener, fails
    // as well.
    EXPECT_EQ(heard, (std::vector<json>{{{c.service, c.heard}}}));
    // The first character of "" is the terminating zero, so rows without an id skip the check.
    if (*c.closed_id) {
        EXPECT_EQ(find(c.closed_id), nullptr);
    }
    if (*c.kept_id) {
        EXPECT_NE(find(c.kept_id), nullptr);
    }
}

// Events the table shares between rows' delivered and heard sides, as they pass through unchanged.
// The exception is sent, which is used only as delivered, because the listener hears a fuller form
// of it.
const json view_event = {{"type", "adView"}, {"isError", false}, {"isCompletedView", true}};
const json failed_start = {{"type", "adStart"}, {"isError", true}};
const json login_event = {{"type", "session"}, {"phase", "login"}};
const json sent = {{"action", "sent"}, {"limitReached", true}};
const json registration = {{"type", "remoteRegistration"}, {"token", "tok-1"}};

// Rows for one service come in contrasting groups: a finished view or a failed start closes the
// video while cachedAdAvailable leaves it, and a session event closes the login panel while a
// request does not. Banner and chartboost events must not touch the video. The row
// twitterWithoutLimit shows the default: no limitReached delivered, false heard.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeliverEach,
    ::testing::Values(
        DeliverCase{"iadsError", "iads", {{"isError", true}}, {{"isError", true}}, "", "advideo"},
        DeliverCase{"admobFine", "admob", {{"isError", false}}, {{"isError", false}}, "", "advideo"},
        DeliverCase{"vungleView", "vungle", view_event, view_event, "advideo", ""},
        DeliverCase{"vungleFailedStart", "vungle", failed_start, failed_start, "advideo", ""},
        DeliverCase{"vungleOther", "vungle", {{"type", "cachedAdAvailable"}}, {{"type", "cachedAdAvailable"}}, "",
                    "advideo"},
        DeliverCase{"chartboostFailed", "chartboost", {{"name", "interstitial"}, {"response", "failed"}},
                    {{"name", "interstitial"}, {"response", "failed"}}, "", "advideo"},
        DeliverCase{"facebookLogin", "facebook", login_event, login_event, "fbloginpanel", ""},
        DeliverCase{"facebookRequest", "facebook", {{"type", "request"}}, {{"type", "request"}}, "", "fbloginpanel"},
        DeliverCase{"twitterSent", "twitter", sent,
                    {{"name", "popup"}, {"type", "social"}, {"action", "sent"}, {"limitReached", true}},
                    "socialpanel", ""},
        DeliverCase{"twitterWithoutLimit", "twitter", {{"action", "cancelled"}},
                    {{"name", "popup"}, {"type", "social"}, {"action", "cancelled"}, {"limitReached", false}}, "",
                    ""},
        DeliverCase{"registration", "notification", registration, registration, "", ""},
        DeliverCase{"local", "notification", {{"type", "local"}}, {{"type", "local"}}, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DeliverTest, DialogEventClosesTheFeedDialog)
{
    services.facebook->show_dialog("feed", {{"name", "n"}, {"description", "d"}, {"link", "l"}});
    // Proves the dialog was open, without which its absence after the event would say nothing.
    ASSERT_NE(find("fbdialog"), nullptr);
    const json response = {{"type", "dialog"}, {"response", "fbconnect://success?post_id=1_2"}, {"didComplete", true}};
    ASSERT_EQ(services.deliver("facebook", response), std::nullopt);
    EXPECT_EQ(find("fbdialog"), nullptr);
    EXPECT_EQ(heard, (std::vector<json>{{{"facebook", response}}}));
}

// Carries no expected result, since the outcome is the same for every row and is checked in the
// test body.
struct BadCase {
    const char* name;
    const char* service;
    json event;
};

class DeliverBad : public DeliverTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(DeliverBad, AnswersAnErrorAndChangesNothing)
{
    const BadCase& c = GetParam();
    const auto error = services.deliver(c.service, c.event);
    ASSERT_TRUE(error.has_value());
    EXPECT_FALSE(error->empty());
    EXPECT_TRUE(heard.empty());
    // Valid vungle and facebook events can close these two panels. Rows such as
    // viewWithoutCompletion come one field short of that, so finding both still open shows that a
    // refused event has had no partial effect.
    EXPECT_NE(find("advideo"), nullptr);
    EXPECT_NE(find("fbloginpanel"), nullptr);
}

// Several rows are an accepted event with one thing wrong: viewWithoutCompletion is view_event
// without isCompletedView, and registrationWithoutToken lacks just the token. bannerFlagAsText and
// dialogResponseNumber have the field but with the wrong JSON type, so a check for presence alone
// would not pass them.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeliverBad,
    ::testing::Values(BadCase{"unknownService", "myspace", {{"isError", true}}},
                      BadCase{"emptyName", "", {{"isError", true}}},
                      BadCase{"notAnObject", "admob", json::array({true})},
                      BadCase{"bannerWithoutFlag", "iads", json::object()},
                      BadCase{"bannerFlagAsText", "admob", {{"isError", "yes"}}},
                      BadCase{"videoWithoutType", "vungle", {{"isError", false}}},
                      BadCase{"viewWithoutCompletion", "vungle", {{"type", "adView"}, {"isError", false}}},
                      BadCase{"chartboostWithoutResponse", "chartboost", {{"name", "interstitial"}}},
                      BadCase{"facebookUnknownType", "facebook", {{"type", "poke"}}},
                      BadCase{"sessionWithoutPhase", "facebook", {{"type", "session"}}},
                      BadCase{"dialogResponseNumber", "facebook", {{"type", "dialog"}, {"response", 7}}},
                      BadCase{"twitterWithoutAction", "twitter", {{"limitReached", false}}},
                      BadCase{"registrationWithoutToken", "notification", {{"type", "remoteRegistration"}}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace fg::test
