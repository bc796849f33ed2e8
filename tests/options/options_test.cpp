/*
 * Drives the options overlay through taps and then compares the texts and objects on screen, the
 * log and the saved JSON documents; the shortening of account names is checked directly, without a
 * game. Tests that depend on stored settings or a stored user write those files first and build
 * the Harness afterwards, because the game reads them at its start. `open_options` begins each
 * overlay test, and `stored` reads a document back from disk to show that a change was saved and
 * not merely displayed.
 */
#include "screens/options/account_name.hpp"
#include "tests/support/harness.hpp"

#include <gtest/gtest.h>

#include <fstream>

namespace fg {
namespace {

using nlohmann::json;
using testing::Harness;
using testing::temp_dir;

void open_options(Harness& game)
{
    game.tap("options");
    // The overlay needs this time to open before its buttons are tapped.
    game.advance(300);
}

json stored(const std::filesystem::path& file)
{
    std::ifstream in(file);
    return json::parse(in);
}

TEST(AccountName, TwentyFourBytesShowWholeAndMoreAreCut)
{
    // The limit applies to the bytes of the name alone: the three dots come on top, so a name of
    // 25 bytes is shown as 27.
    EXPECT_EQ(account_name_shown(std::string(24, 'a')), std::string(24, 'a'));
    EXPECT_EQ(account_name_shown(std::string(25, 'b')), std::string(24, 'b') + "...");
    EXPECT_EQ(account_name_shown("ann"), "ann");
    // The emoji family alone is 25 bytes: none of it fits, so none of it is drawn.
    EXPECT_EQ(account_name_shown("\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7"
                                 "\xE2\x80\x8D\xF0\x9F\x91\xA6 Family"),
              "...");
}

TEST(OptionsOverlay, CheckboxesSaveAtOnceAndNotificationsOffCancelsAndUnregisters)
{
    const auto dir = temp_dir();
    Harness game{dir};
    open_options(game);
    EXPECT_EQ(game.text("soundfx"), "on");
    game.tap("gamemusic");
    EXPECT_EQ(game.text("gamemusic"), "off");
    EXPECT_EQ(stored(dir / "gamesettings.json")["GameMusic"], false);
    // Empties the log, so that the entries examined below can only come from the tap on
    // notifications.
    game.log();
    game.tap("notifications");
    bool cancelled = false, unregistered = false;
    for (const auto& e : game.log()) {
        cancelled |= e["kind"] == "notification" && e["op"] == "cancelAll";
        unregistered |= e["kind"] == "push" && e["op"] == "unregister";
    }
    EXPECT_TRUE(cancelled);
    EXPECT_TRUE(unregistered);
    EXPECT_EQ(stored(dir / "gamesettings.json")["Notifications"], false);
}

TEST(OptionsOverlay, OnIosTheNotificationsAndRatingRowsAreAbsentAndTheStoredValueStays)
{
    const auto dir = temp_dir();
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // game reads it.
    std::ofstream(dir / "gamesettings.json") << R"({"SoundFX": true, "GameMusic": true, "Notifications": false})";
    auto options = testing::headless_options(dir);
    options.platform_name = "iPhone OS";
    Harness game{options};
    open_options(game);
    const json objects = game.state()["objects"];
    EXPECT_FALSE(objects.contains("notifications"));
    EXPECT_FALSE(objects.contains("rateus"));
    // Changing another setting makes the game write the file again, which is when a row that is
    // not shown could lose its stored value.
    game.tap("soundfx");
    game.tap("close");
    game.advance(300);
    EXPECT_EQ(stored(dir / "gamesettings.json")["Notifications"], false);
}

TEST(OptionsOverlay, AccountAreaFollowsTheUserRecordAndLogoutFreesLoginAndRegisterAtOnce)
{
    const auto dir = temp_dir();
    std::ofstream(dir / "user.json") << json{{"id", "u1"}, {"name", std::string(25, 'z')}, {"scoreId", "s1"}};
    Harness game{dir};
    open_options(game);
    EXPECT_EQ(game.text("loggedinas"), "Logged in as,");
    EXPECT_EQ(game.text("username"), std::string(24, 'z') + "...");
    EXPECT_FALSE(game.object("login")["visible"]);
    game.tap("logout");
    // Logging out leaves an empty object in the file and does not delete it. No time is advanced
    // after the tap, so the buttons must change within it.
    EXPECT_EQ(stored(dir / "user.json"), json::object());
    EXPECT_EQ(game.text("loggedinas"), "");
    EXPECT_FALSE(game.object("logout")["visible"]);
    EXPECT_TRUE(game.object("login")["visible"]);
    EXPECT_TRUE(game.object("register")["enabled"]);
}

TEST(OptionsOverlay, TheInformationPanelIsHiddenAtEveryOpening)
{
    Harness game{temp_dir()};
    open_options(game);
    EXPECT_FALSE(game.object("infopanel")["visible"]);
    game.tap("info");
    EXPECT_TRUE(game.object("infopanel")["visible"]);
    game.tap("close");
    game.advance(300);
    open_options(game);
    EXPECT_FALSE(game.object("infopanel")["visible"]);
}

// An empty scene is enough for the log-in test, which looks at the name of the opened overlay and
// not at its content.
class Blank final : public Scene {
public:
    void create(Group&) override {}
};

TEST(OptionsOverlay, LoginOpensLoginOverTheMenuAndLoginluckyslotsOverTheMachine)
{
    Harness game{temp_dir()};
    auto& scenes = game.game().engine.scenes();
    for (const char* name : {"login", "loginluckyslots"})
        scenes.register_scene(name, [] { return std::make_unique<Blank>(); });
    open_options(game);
    game.tap("login");
    EXPECT_EQ(game.state()["overlay"], "login");
    // The first overlay has to go before the menu's play button can be used. The same log-in
    // button must then open a different overlay, since the machine is now beneath the options.
    scenes.hide_overlay(false);
    game.tap("play");
    game.advance(3100);
    open_options(game);
    game.tap("login");
    EXPECT_EQ(game.state()["overlay"], "loginluckyslots");
}

} // namespace
} // namespace fg
