// Bonus reminders and push registration from the menu.
#include "screens/reminders/reminder_texts.hpp"
#include "screens/reminders/reminder_time.hpp"
#include "tests/screens/screens_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace fg {
namespace {

using nlohmann::json;
using namespace testing;

// 2023-11-14 00:00:00 UTC.
constexpr std::int64_t midnight = 1'699'920'000;

// Narrows the "notification" events to one operation, in log order. With no match it returns an
// empty array, so callers can test size() or empty() directly.
json notifications(const json& events, const std::string& op)
{
    json found = json::array();
    for (const auto& e : events_of(events, "notification"))
        if (e["op"] == op)
            found.push_back(e);
    return found;
}

TEST(RemindersTest, ACollectionSchedulesTheReminderByTheUtcHour)
{
    // The first two cases are one second apart, on either side of 16:00 UTC: the delay jumps from
    // 5 hours to 27. The third, at 23:30, gives 20 hours. Minutes and seconds carry over
    // unchanged.
    const struct {
        std::int64_t at, due;
    } cases[] = {
        {midnight + 15 * 3600 + 59 * 60 + 59, midnight + 20 * 3600 + 59 * 60 + 59}, // 20:59:59 the same day
        {midnight + 16 * 3600, midnight + 86400 + 19 * 3600},                       // 19:00:00 the next day
        {midnight + 23 * 3600 + 30 * 60, midnight + 86400 + 19 * 3600 + 30 * 60},   // 19:30:00 the next day
    };
    for (const auto& c : cases) {
        const auto dir = temp_dir();
        // Readiness is set against the same moment the harness clock starts at, so the bonus can
        // be collected at once and the reminder counts from c.at.
        write_ready_bonus(dir, c.at);
        Harness game{dir, c.at};
        game.log();
        game.tap("bonus");
        const json scheduled = notifications(game.log(), "schedule");
        ASSERT_EQ(scheduled.size(), 1u) << c.at;
        EXPECT_EQ(scheduled[0]["at"], c.due) << c.at;
        EXPECT_EQ(scheduled[0]["badge"], 1);
    }
}

TEST(RemindersTest, EveryDelayComesAfterTheNextBonusAtNineteenOrTwentyUtc)
{
    for (int hour = 0; hour < 24; ++hour) {
        // The range holds 23 values, fewer than the 24 hours of a day, so together with the due
        // hour it fixes one delay for each hour: 20 at hour 0, 5 at 15, 27 at 16 and 20 at 23.
        const int delay = reminder_delay_hours(hour);
        EXPECT_GE(delay, 5) << hour;
        EXPECT_LE(delay, 27) << hour;
        const int due_hour = (hour + delay) % 24;
        EXPECT_EQ(due_hour, hour < 16 ? 20 : 19) << hour;
    }
}

TEST(RemindersTest, EveryReminderOfARunCarriesTheSameTextFromTheList)
{
    const auto dir = temp_dir();
    write_ready_bonus(dir);
    Harness game{dir};
    game.log();
    game.tap("bonus");
    // 14400 seconds is four hours, after which the bonus is ready for a second collection; the
    // shortest reminder delay of five hours lies beyond that.
    game.sleep(14400);
    game.advance(1000);
    game.tap("bonus");
    const json scheduled = notifications(game.log(), "schedule");
    ASSERT_EQ(scheduled.size(), 2u);
    EXPECT_EQ(scheduled[0]["alert"], scheduled[1]["alert"]);
    const auto& texts = reminder_texts();
    // Any text from the list passes; what is fixed is that both reminders of the run carry the
    // same one.
    EXPECT_NE(std::find(texts.begin(), texts.end(), scheduled[0]["alert"].get<std::string>()), texts.end());
}

TEST(RemindersTest, WithNotificationsOffNothingIsScheduledAndShowingTheMenuCancelsEveryReminder)
{
    const auto dir = temp_dir();
    write_ready_bonus(dir);
    write_document(dir, "gamesettings.json", {{"SoundFX", true}, {"GameMusic", true}, {"Notifications", false}});
    Harness game{dir};
    game.tap("bonus");
    // Scheduled straight through the service, past the menu and its setting, so that there is a
    // reminder left for the menu to cancel.
    game.game().engine.services().notifications->schedule(start_time + 99999, "left from before", 1);
    // Takes the schedule event just made out of the log; otherwise the check for no scheduling
    // below would find it.
    game.log();
    enter_machine(game);
    back_to_menu(game);
    const json events = game.log();
    EXPECT_TRUE(notifications(events, "schedule").empty());
    EXPECT_TRUE(notifications(events, "registerDevice").empty());
    EXPECT_GE(notifications(events, "cancelAll").size(), 1u);
    EXPECT_TRUE(events_of(events, "push").empty()) << "no push registration either";
}

TEST(RemindersTest, TheMenuRegistersTheTokenOfTheLastRunAndClearsItsBadge)
{
    const auto dir = temp_dir();
    {
        // The inner scope ends the first run before the second one opens the same directory, which
        // is all that links the two.
        Harness first{dir};
        const json events = first.log();
        EXPECT_GE(notifications(events, "registerDevice").size(), 1u);
        json registered = json::array();
        for (const auto& e : events_of(events, "push"))
            if (e["op"] == "register")
                registered.push_back(e);
        ASSERT_EQ(registered.size(), 1u) << "once, when built";
        EXPECT_EQ(registered[0]["token"], "") << "no token before the first registration";
        first.advance(100);
        for (const auto& e : events_of(first.log(), "push"))
            EXPECT_NE(e["op"], "clearBadge") << "a refused registration clears nothing";
        // Delivers the token as the notification service would, after this run's menu has already
        // registered with an empty one. It is the next launch that has to use it.
        first.ok({{"cmd", "service"}, {"name", "notification"},
                  {"event", {{"type", "remoteRegistration"}, {"token", "tok-1"}}}});
    }
    Harness second{dir};
    second.advance(100);
    // The flags check order as well as presence: a clearBadge counts just when a registration with
    // the same token came earlier in the log.
    bool registered = false, cleared_after = false;
    for (const auto& e : events_of(second.log(), "push")) {
        if (e["op"] == "register" && e["token"] == "tok-1")
            registered = true;
        else if (registered && e["op"] == "clearBadge" && e["token"] == "tok-1")
            cleared_after = true;
    }
    EXPECT_TRUE(registered);
    EXPECT_TRUE(cleared_after);
}

} // namespace
} // namespace fg
