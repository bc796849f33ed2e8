/*
 * Checks that scheduled reminders survive from one run to the next, that registration answers
 * arrive later, and that the desktop notifier's commands carry an alert intact. A run ends when
 * services is reset, and the next is built on the same directory, clock and loop, so a surviving
 * reminder must have come from the documents. The list heard also lives across runs, so its counts
 * add up. schedule takes absolute seconds, while loop.advance takes milliseconds.
 */
#include "platform/services/desktop/desktop_notifier.hpp"
#include "services_fixture.hpp"

using nlohmann::json;

namespace fg::test {
namespace {

class NotificationsTest : public ServicesTest {
protected:
    // A new run of the game on the same documents directory.
    void restart(const json& settings = json::object())
    {
        // Drops the old services first. The assignment in make builds the new ones before it
        // releases the old, so two runs would otherwise share the directory for a moment.
        services = Services{};
        make(settings);
        services.notifications->set_listener(hear());
    }
};

TEST_F(NotificationsTest, LocalNotificationOutlivesTheRunAndArrivesWhenDue)
{
    restart();
    services.notifications->schedule(start + 10, "Your Bonus is Ready!", 1);
    services.notifications->schedule(start + 3600, "Today is your Lucky Day!", 1);
    restart();

    // At 9 s the reminder set for 10 s is not yet due; the next 2 s carry the clock past it.
    loop.advance(9'000);
    EXPECT_TRUE(heard.empty());
    loop.advance(2'000);
    EXPECT_EQ(heard, (std::vector<json>{{{"type", "local"}}}));

    restart();
    // The clock goes from 11 s to 3611 s, past the reminder at 3600 s.
    loop.advance(3'600'000);
    EXPECT_EQ(heard.size(), 2u) << "the later one is still kept; the delivered one is gone";
    restart();
    loop.advance(5'000);
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(NotificationsTest, CancelAllEmptiesTheKeptSchedule)
{
    restart();
    services.notifications->schedule(start + 10, "Your Bonus is Ready!", 1);
    services.notifications->cancel_all();
    // The new run knows only what was kept, so silence after it shows that the cancel reached the
    // documents and not just memory.
    restart();
    loop.advance(20'000);
    EXPECT_TRUE(heard.empty());
}

TEST_F(NotificationsTest, OneDueWhileClosedIsNotDeliveredLater)
{
    restart();
    services.notifications->schedule(start + 5, "Your Bonus is Ready!", 1);
    // Closed before the clock jumps, so no running service can deliver the reminder as it falls
    // due.
    services = Services{};
    clock.jump(100); // the game stayed closed past the reminder
    restart();
    loop.advance(5'000);
    EXPECT_TRUE(heard.empty());
}

TEST_F(NotificationsTest, ABrokenScheduleFileIsAnEmptySchedule)
{
    // The text breaks off inside an entry, so it does not parse. The temporary stream closes at
    // the end of the statement, which puts the file in place before the restart reads it.
    std::ofstream(std::filesystem::path(dir.path()) / "localnotifications.json") << "{\"scheduled\": [1, {\"at\":";
    restart();
    services.notifications->schedule(start + 1, "Your Bonus is Ready!", 1);
    loop.advance(2'000);
    EXPECT_EQ(heard, (std::vector<json>{{{"type", "local"}}}));
}

TEST_F(NotificationsTest, CallsAreLogged)
{
    restart();
    services.notifications->register_device();
    services.notifications->schedule(start + 72000, "How about a trip to Vegas?", 1);
    services.notifications->cancel_all();
    const auto events = logged("notification");
    // The exact count also shows that the restart itself logs no notification events.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0]["op"], "registerDevice");
    EXPECT_EQ(events[1]["op"], "schedule");
    EXPECT_EQ(events[1]["at"], start + 72000);
    EXPECT_EQ(events[1]["alert"], "How about a trip to Vegas?");
    EXPECT_EQ(events[1]["badge"], 1);
    EXPECT_EQ(events[2]["op"], "cancelAll");
}

TEST_F(NotificationsTest, RegistrationHandsOverTheConfiguredToken)
{
    restart();
    services.notifications->register_device();
    loop.advance(100);
    EXPECT_TRUE(heard.empty()) << "no push service on a desktop, no token";

    restart({{"standins", {{"pushToken", "desk-token"}}}});
    services.notifications->register_device();
    // The token does not arrive inside the call, even when it is configured; the loop has to run
    // first.
    EXPECT_TRUE(heard.empty());
    loop.advance(17);
    EXPECT_EQ(heard, (std::vector<json>{{{"type", "remoteRegistration"}, {"token", "desk-token"}}}));
}

struct PushCase {
    const char* name;
    json settings;
    const char* token;
    bool is_error;
    int status;
};

class PushRegistration : public ServicesTest, public ::testing::WithParamInterface<PushCase> {};

TEST_P(PushRegistration, AnswersLater)
{
    const PushCase& c = GetParam();
    make(c.settings);
    // Empty until the callback runs, which lets the test tell no answer from a failed one. The
    // callback writes to this local by reference, so the loop must run while the test body is
    // still active.
    std::optional<PushAnswer> answer;
    services.push->register_device(c.token, [&](const PushAnswer& a) { answer = a; });
    EXPECT_FALSE(answer);
    loop.advance(17);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->is_error, c.is_error);
    EXPECT_EQ(answer->status, c.status);
    EXPECT_EQ(logged("push").back()["token"], c.token);
}

// A missing token is answered as an error with status 400, not by silence, and the call is logged
// in every row, even with an empty token.
INSTANTIATE_TEST_SUITE_P(Cases, PushRegistration,
                         ::testing::Values(PushCase{"token", json::object(), "abc123", false, 200},
                                           PushCase{"noTokenYet", json::object(), "", true, 400},
                                           PushCase{"serviceDown", {{"standins", {{"fail", {"pushbots"}}}}}, "abc123",
                                                    true, 503}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DesktopNotifierCommand, PassesTheAlertAsOneArgumentNeverInterpreted)
{
    const std::string alert = "It's $HOME; `rm -rf` \\ \"ok\"";
    const auto send = DesktopNotifier::command("/usr/bin/notify-send", "Fennigold", alert);
    // notify-send gets the alert as its own argument, so quotes, dollar signs and backticks need
    // no escaping.
    EXPECT_EQ(send.back(), alert);
    const auto bus = DesktopNotifier::command("/usr/bin/gdbus", "Fennigold", alert);
    // gdbus parses its arguments as GVariant text, so here the alert becomes a single-quoted
    // literal: the apostrophe and the backslash each gain a backslash, while $, backticks and
    // double quotes stay as they are.
    EXPECT_NE(std::find(bus.begin(), bus.end(), "'It\\'s $HOME; `rm -rf` \\\\ \"ok\"'"), bus.end());
}

} // namespace
} // namespace fg::test
