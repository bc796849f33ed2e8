/*
 * Takes the game through launch, suspend, sleep, resume and exit and checks what each step reads,
 * saves and uploads. Suspend writes the stores, and resume loads them again and credits the time
 * away, so what is on disk at the suspend decides what the player returns to. The tests compare
 * the records in memory, the documents in a temporary folder and the log, which is emptied each
 * time it is taken.
 */
#include "tests/support/harness.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace fg {
namespace {

using nlohmann::json;
using testing::Harness;
using testing::temp_dir;

// Reading an absent document throws in the parse, so using this also checks that the file was
// written.
json read_json(const std::filesystem::path& file)
{
    std::ifstream in(file);
    return json::parse(in);
}

// The bonus is first due 14400 seconds, or four hours, after the launch. Nothing is saved until
// the boosts' first tick, which writes its two documents and leaves the scores alone.
TEST(LifecycleTest, FirstRunHasTheDefaultsAndWritesOnlyTheBoostDocumentsAfterOneSecond)
{
    const auto dir = temp_dir();
    Harness game{dir};
    const json r = game.records();
    EXPECT_EQ(r["playerscores"]["totalcredits"], 2000);
    EXPECT_EQ(r["playerscores"]["level"], 1);
    EXPECT_EQ(r["playerscores"]["progressive"], 200000);
    EXPECT_EQ(r["timeremaining"]["collecttime"], 1'700'000'000 + 14400);
    EXPECT_EQ(r["user"], json::object());
    EXPECT_TRUE(std::filesystem::is_empty(dir)) << "nothing is written at launch";
    game.advance(1000);
    EXPECT_EQ(read_json(dir / "upgradetime.json"), (json{{"doublefinishtime", 0}, {"doubleremainingtime", 0}}));
    EXPECT_EQ(read_json(dir / "luckytime.json"), (json{{"luckyfinishtime", 0}, {"luckyremainingtime", 0}}));
    EXPECT_FALSE(std::filesystem::exists(dir / "playerscores.json"));
}

// Documents found damaged at the start are kept beside themselves before the first save,
// and the player is told once, in one alert that names them all.
TEST(LifecycleTest, DamagedDocumentsAreKeptAndToldInOneAlert)
{
    const auto dir = temp_dir();
    // The closing brace is missing, so the whole document is unreadable, although its first fields
    // look sound. The document for upgradetime below does parse and has only one field of the
    // wrong kind, so it is neither set aside nor named.
    std::ofstream(dir / "playerscores.json") << R"({"totalcredits": 77777, "level": 12)";
    std::ofstream(dir / "luckytime.json") << "garbage";
    std::ofstream(dir / "upgradetime.json") << R"({"doublefinishtime": "soon"})";
    Harness game{dir};
    const json alert = game.state()["alert"];
    ASSERT_TRUE(alert.is_object());
    const std::string message = alert["message"];
    for (const char* kept : {"playerscores.json.damaged-1700000000", "luckytime.json.damaged-1700000000"})
        EXPECT_NE(message.find(kept), std::string::npos) << message;
    EXPECT_EQ(message.find("upgradetime"), std::string::npos) << "a damaged field is no damaged document";
    game.ok({{"cmd", "alert"}, {"button", 1}});
    EXPECT_TRUE(game.state()["alert"].is_null()) << "one alert";

    game.tap("play");
    game.advance(3100);
    game.system("exit");
    // Compares the exact bytes: the player's old text must outlive the saves made during play and
    // at exit. The new document starts from the defaults, so its level is 1 and not 12.
    std::ifstream kept(dir / "playerscores.json.damaged-1700000000");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), R"({"totalcredits": 77777, "level": 12)")
        << "the saves wrote beside it, not over it";
    EXPECT_EQ(read_json(dir / "playerscores.json")["level"], 1);
}

// The jackpot grows by a tenth for each second away, so 3600 seconds turn 200000 into 200360. The
// resume also moves exittime on to the present, 3600 later, and saves the grown jackpot at once.
TEST(LifecycleTest, AnHourAsleepGrowsTheJackpotBy360)
{
    const auto dir = temp_dir();
    Harness game{dir};
    game.system("suspend");
    EXPECT_EQ(read_json(dir / "progressivetimer.json")["exittime"], 1'700'000'000);
    game.sleep(3600);
    game.system("resume");
    const json r = game.records();
    EXPECT_DOUBLE_EQ(r["playerscores"]["progressive"].get<double>(), 200360.0);
    EXPECT_EQ(r["progressivetimer"]["exittime"], 1'700'003'600);
    EXPECT_DOUBLE_EQ(read_json(dir / "playerscores.json")["progressive"].get<double>(), 200360.0);
}

// The suspend has saved 2000. The 5 is lost to the reload, and the 7, set after it, is lost to the
// resume, which loads the stores again.
TEST(LifecycleTest, ChangesNotSavedBeforeASuspendDoNotSurviveTheResume)
{
    const auto dir = temp_dir();
    Harness game{dir};
    game.system("suspend");
    game.game().stores.playerscores.totalcredits = 5;
    game.game().stores.load_playerscores(); // as a screen's reload would
    game.game().stores.playerscores.totalcredits = 7;
    game.system("resume");
    EXPECT_EQ(game.records()["playerscores"]["totalcredits"], 2000);
}

TEST(LifecycleTest, SuspendSavesEveryStoreAndExitSavesAgain)
{
    const auto dir = temp_dir();
    Harness game{dir};
    // Drops what the launch logged, so that the exact comparison below sees the suspend alone.
    game.log();
    game.system("suspend");
    std::vector<std::string> saved;
    for (const auto& e : game.log())
        if (e["kind"] == "save")
            saved.push_back(e["document"]);
    // The whole list is compared, so each document must be saved once and in this order; the exit
    // below saves the same five in another order.
    EXPECT_EQ(saved, (std::vector<std::string>{"timeremaining.json", "playerscores.json", "upgradetime.json",
                                               "luckytime.json", "progressivetimer.json"}));
    game.system("exit");
    saved.clear();
    for (const auto& e : game.log())
        if (e["kind"] == "save")
            saved.push_back(e["document"]);
    EXPECT_EQ(saved, (std::vector<std::string>{"playerscores.json", "progressivetimer.json", "upgradetime.json",
                                               "luckytime.json", "timeremaining.json"}));
}

// The user document exists but has no fields, which must count the same as having no user.
TEST(LifecycleTest, AnEmptyUserDocumentMeansLoggedOutAndNoUpload)
{
    const auto dir = temp_dir();
    std::ofstream(dir / "user.json") << "{}";
    Harness game{dir};
    EXPECT_FALSE(game.game().stores.user.logged_in());
    game.log();
    game.system("suspend");
    for (const auto& e : game.log())
        EXPECT_NE(e["kind"], "backend") << e.dump();
}

TEST(LifecycleTest, SuspendWhileLoggedInUploadsTheProgressOnceWithTheJackpotToTheCent)
{
    const auto dir = temp_dir();
    std::ofstream(dir / "user.json") << json{{"id", "u1"}, {"name", "ann"}, {"scoreId", "s1"}};
    // The jackpot ends in an eighth, which a double holds exactly, so rounding to the cent gives
    // .13 with no noise from the binary form. The other fields go up as they are.
    std::ofstream(dir / "playerscores.json")
        << json{{"progressive", 200000.125}, {"totalcredits", 5000}, {"levelprogress", 0.25}, {"level", 3}};
    Harness game{dir};
    game.log();
    game.system("suspend");
    std::vector<json> uploads;
    for (const auto& e : game.log())
        if (e["kind"] == "backend")
            uploads.push_back(e);
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0]["op"], "update");
    EXPECT_EQ(uploads[0]["class"], "Score");
    // The upload updates the score object named by scoreId in the user document, not the user's
    // own id.
    EXPECT_EQ(uploads[0]["objectId"], "s1");
    EXPECT_EQ(uploads[0]["fields"],
              (json{{"progressive", 200000.13}, {"totalcredits", 5000}, {"levelprogress", 0.25}, {"level", 3}}));
    game.system("exit");
    for (const auto& e : game.log())
        EXPECT_NE(e["kind"], "backend") << "no cloud update on exit";
}

TEST(LifecycleTest, TheDeviceTokenIsKeptAndItsBadgeClearedOnResume)
{
    // Both runs share this folder, which is how the token gets from the first to the second. The
    // inner block ends the first game before the next one starts.
    const auto dir = temp_dir();
    {
        Harness game{dir};
        game.ok({{"cmd", "service"}, {"name", "notification"}, {"event", {{"type", "remoteRegistration"}, {"token", "tok9"}}}});
        game.log();
        game.system("resume");
        bool cleared = false;
        for (const auto& e : game.log())
            cleared |= e["kind"] == "push" && e["op"] == "clearBadge" && e["token"] == "tok9";
        EXPECT_TRUE(cleared);
    }
    Harness next{dir};
    bool cleared_at_start = false;
    // The log is not emptied first here, because the clearing is expected during the launch
    // itself.
    for (const auto& e : next.log())
        cleared_at_start |= e["kind"] == "push" && e["op"] == "clearBadge" && e["token"] == "tok9";
    EXPECT_TRUE(cleared_at_start) << "the next run reads the token from the key file";
}

} // namespace
} // namespace fg
