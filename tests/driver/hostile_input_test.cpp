// The driver takes any input without undefined behaviour: numbers outside their type, texts
// that are not UTF-8, and the player's own name; and the state it answers stays truthful.
#include "platform/core/utf8.hpp"
#include "tests/support/harness.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <limits>

namespace fg {
namespace {

using nlohmann::json;
using testing::Harness;
using testing::temp_dir;

TEST(HostileInput, NumbersOutsideTheirTypeAnswerNotOkAndChangeNothing)
{
    Harness game{temp_dir()};
    const json before = game.state();
    // 1e19 is beyond the largest signed 64-bit integer, about 9.22e18, and the unsigned maximum
    // does not fit it either. The signed maximum does fit, but adding it to a clock already above
    // zero would overflow. 2.5 is small enough but not whole.
    const json huge[] = {1e19, 1e308, -1e308, std::numeric_limits<std::int64_t>::max(),
                         std::numeric_limits<std::uint64_t>::max(), 2.5};
    for (const json& n : huge) {
        SCOPED_TRACE(n.dump());
        // A drag may move by a fraction, so 2.5 would be a valid dy; that one case sends 1e300
        // instead. The frames list has nine entries of which only the first varies.
        for (const json& command : {json{{"cmd", "advance"}, {"ms", n}}, json{{"cmd", "sleep"}, {"s", n}},
                                    json{{"cmd", "rig"}, {"wheel", n}}, json{{"cmd", "alert"}, {"button", n}},
                                    json{{"cmd", "drag"}, {"id", "play"}, {"dy", n.is_number_float() && n.get<double>() == 2.5 ? json(1e300) : n}},
                                    json{{"cmd", "rig"}, {"frames", {n, 12, 12, 12, 12, 12, 12, 12, 12}}}}) {
            const json reply = game.cmd(command);
            EXPECT_FALSE(reply["ok"]) << command.dump() << " -> " << reply.dump();
        }
    }
    EXPECT_TRUE(game.cmd({{"cmd", "advance"}, {"ms", 2.0}})["ok"]) << "a whole number written as a real is still one";
    const json after = game.state();
    EXPECT_EQ(after["records"], before["records"]);
    // Exactly 2 more than at the start: the one accepted advance counts, and none of the refused
    // ones moved the clock.
    EXPECT_EQ(after["ms"].get<std::int64_t>(), before["ms"].get<std::int64_t>() + 2);
}

TEST(HostileInput, ANameOfWideCharactersIsCutOnAWholeCharacterAndAnswersStayUtf8)
{
    // One byte for the a and two for each of the 13 others make 27 bytes. The leading a puts the
    // wide characters at odd offsets, so a cut after 24 bytes would split the twelfth of them.
    std::string name = "a";
    for (int i = 0; i < 13; ++i)
        name += "\xC3\x84"; // Ä
    // The expected cut keeps the a and 22 bytes, which are 11 whole wide characters, so 23 bytes
    // stand before the dots. The 24 plain letters of the second case are shown whole, without
    // dots.
    const struct {
        std::string name;
        std::string shown;
    } cases[] = {
        {name, "a" + std::string(utf8_prefix(name.substr(1), 22)) + "..."},
        {std::string(24, 'z'), std::string(24, 'z')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto dir = temp_dir();
        // Written before the harness starts on this folder, so that the game finds the player
        // there.
        std::ofstream(dir / "user.json") << json{{"id", "u1"}, {"name", c.name}, {"scoreId", "s1"}}.dump();
        Harness game{dir};
        game.tap("options");
        game.advance(300);
        const std::string shown = game.text("username");
        EXPECT_EQ(shown, c.shown);
        // Repairing changes broken bytes, so a text that comes back the same was valid already.
        EXPECT_EQ(utf8_repaired(shown), shown);
        // dump throws on a string that is not valid UTF-8, so this covers the texts of all
        // objects, not just the name.
        EXPECT_NO_THROW((void)game.state().dump()) << "the whole state is valid UTF-8";
    }
}

TEST(HostileInput, TheBackKeyStacksNoSecondExitQuestion)
{
    Harness game{temp_dir()};
    // Had the presses stacked three alerts, the single No below would uncover another one and the
    // null check would fail.
    for (int i = 0; i < 3; ++i)
        game.ok({{"cmd", "key"}, {"name", "back"}});
    EXPECT_EQ(game.state()["alert"]["title"], "Exit");
    game.ok({{"cmd", "alert"}, {"button", 1}});
    EXPECT_TRUE(game.state()["alert"].is_null()) << "one No closes the only question";
    game.ok({{"cmd", "key"}, {"name", "back"}});
    EXPECT_EQ(game.state()["alert"]["title"], "Exit") << "and the next press asks again";
}

TEST(HostileInput, TheLevelBadgeReportsItsText)
{
    Harness game{temp_dir()};
    game.tap("play");
    game.advance(3100);
    EXPECT_EQ(game.text("levelbadge"), "$ 1");
}

TEST(HostileInput, AnInjectedVideoEndOfTheStandInPaysOnce)
{
    // With 0 the event arrives before any game time has passed since the tap; with 100 the video
    // is already visible. The reward must be the same in both cases.
    for (const std::int64_t shown_after : {0, 100}) {
        SCOPED_TRACE(shown_after);
        Harness game{temp_dir()};
        game.tap("buy");
        game.advance(400);
        const auto before = game.records()["playerscores"]["totalcredits"].get<std::int64_t>();
        game.tap("free2");
        if (shown_after > 0) {
            game.advance(shown_after);
            ASSERT_TRUE(game.object("advideo")["visible"]);
        }
        game.ok({{"cmd", "service"},
                 {"name", "vungle"},
                 {"event", {{"type", "adView"}, {"isError", false}, {"isCompletedView", true}}}});
        // Leaves ten seconds for the video's own end to come as well. If that paid too, the
        // credits would rise by 200 and not by 100.
        game.advance(10000);
        EXPECT_FALSE(game.state()["objects"].contains("advideo")) << "the stand-in's video ends with the event";
        EXPECT_EQ(game.records()["playerscores"]["totalcredits"].get<std::int64_t>(), before + 100);
    }
}

} // namespace
} // namespace fg
