/*
 * Checks how bad settings are met, at two levels. A single value of the wrong kind is only
 * reported, and the game runs on; a text or file that cannot serve as settings at all is refused
 * with std::invalid_argument. The first kind is tried on a running game, the second on the parser
 * and the command line.
 */
#include "app/options.hpp"
#include "platform/core/build_settings.hpp"
#include "tests/support/harness.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <string>

namespace fg {
namespace {

using nlohmann::json;
using testing::Harness;
using testing::headless_options;
using testing::temp_dir;

// A setting of the wrong kind is named once and its default used; the game plays on
// through every screen and lifecycle event that reads it.
TEST(BuildSettings, AWrongKindIsNamedAndTheDefaultUsed)
{
    // Each pointer names the setting to overwrite, and line is the start of the message expected.
    // The list holding the number 1 has the right outer kind, so its elements must be checked too.
    const struct {
        const char* pointer;
        json value;
        const char* line;
    } cases[] = {
        {"/ads/admob/interstitial", 5, "settings: ads.admob.interstitial is a number, expected a text"},
        {"/push/applicationId", 12, "settings: push.applicationId is a number, expected a text"},
        {"/ads/chartboost/appId", json{{"id", 1}}, "settings: ads.chartboost.appId is an object, expected a text"},
        {"/ads/chartboost", "none", "settings: ads.chartboost is a text, expected an object"},
        {"/ads/admob/bannerAndroid", nullptr, "settings: ads.admob.bannerAndroid is null, expected a text"},
        {"/standins/fail", json::array({1}), "settings: standins.fail is a list, expected a list of texts"},
        {"/links/storePageLink", true, "settings: links.storePageLink is a boolean, expected a text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pointer);
        auto options = headless_options(temp_dir());
        options.settings[json::json_pointer(c.pointer)] = c.value;
        Harness game{options};
        game.tap("play");
        game.advance(3100);
        game.system("suspend");
        game.system("resume");
        game.tap("back");
        game.advance(500);
        int named = 0;
        // Counts the console lines that begin with the expected text. The count must be exactly 1
        // although the run goes through play, suspend, resume and back, where a setting may be
        // read again.
        for (const auto& e : game.log())
            if (e["kind"] == "console")
                named += e["line"].get<std::string>().rfind(c.line, 0) == 0;
        EXPECT_EQ(named, 1);
        EXPECT_EQ(game.state()["scene"], "mainmenu");
    }
}

// Refused are 100000 nested lists, a list at the top, an object cut short and an empty text.
TEST(BuildSettings, ATextThatIsNotOneShallowObjectIsRefused)
{
    for (const std::string& text : {std::string(100000, '[') + std::string(100000, ']'), std::string("[1, 2]"),
                                   std::string("{\"ads\": "), std::string("")}) {
        // Cut to 20 characters because the first text is 200000 long.
        SCOPED_TRACE(text.substr(0, 20));
        EXPECT_THROW(parse_build_settings(text), std::invalid_argument);
    }
    // Brackets inside a string are not nesting, so this one must pass unchanged.
    EXPECT_EQ(parse_build_settings(R"({"links": {"a": "[{"}})"), (json{{"links", {{"a", "[{"}}}}));
}

// A settings file that is no file of a sensible size is refused in one line (the command
// line's exit code 2), never read until memory or patience runs out.
TEST(BuildSettings, ADirectoryADeviceOrAHugeFileIsRefusedInOneLine)
{
    const auto dir = temp_dir();
    const auto huge = dir / "huge.json";
    {
        std::ofstream out(huge);
        // Valid JSON of a little over 2 MiB, so nothing but its size can be the reason for the
        // refusal.
        out << "{\"links\": {\"a\": \"" << std::string(2 << 20, 'x') << "\"}}";
    }
    // The two devices never reach an end of file, so reading them to the end would hang the test.
    for (const std::string& file : {dir.string(), std::string("/dev/zero"), std::string("/dev/urandom"), huge.string(),
                                    (dir / "absent.json").string()}) {
        SCOPED_TRACE(file);
        try {
            parse_options({"--headless", "--settings", file}, FG_SOURCE_DIR);
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            // The message must name the file, so that the operator can tell which path was
            // refused.
            const std::string line = e.what();
            EXPECT_NE(line.find(file), std::string::npos) << line;
            EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        }
    }
}

} // namespace
} // namespace fg
