// A backend that is down, answers garbage or never answers: the game goes on, every
// frame on time, with no message beyond the log-in overlay's own.
#include "tests/online/online_fixture.hpp"

namespace fg::testing {
namespace {

// A trace prints the number of the fault: 0 for down, 1 for garbage, 2 for silent.
enum class Fault { down, garbage, silent };

// One run per fault, through the moments that call the backend: opening the high scores,
// suspending, and logging in. The record is complete from the start, so uploads are attempted too.
TEST(BackendDownTest, TheGameGoesOnWithoutABlockedFrameOrAMessage)
{
    for (Fault fault : {Fault::down, Fault::garbage, Fault::silent}) {
        SCOPED_TRACE(static_cast<int>(fault));
        test::FakeServer server;
        if (fault == Fault::garbage)
            server.reply({200, "\x89PNG not json at all"});
        if (fault == Fault::silent)
            server.reply(test::FakeReply::silence());
        const std::string url = fault == Fault::down ? test::FakeServer::closed_url() : server.url();
        const auto dir = temp_dir();
        write_document(dir, "user.json", {{"id", "u1"}, {"name", "ann"}, {"scoreId", "s1"}});
        // The short timeout lets the silent server fail after half a second instead of the
        // fixture's default of three seconds.
        Harness game{with_server(dir, url, 500)};
        const json records = game.records();

        game.tap("highscores");
        // A failed call logs its line as well, so this wait ends for each of the three faults.
        ASSERT_TRUE(run_until_answered(game, "query Score"));
        game.advance(100);
        EXPECT_FALSE(game.state()["objects"].contains("rank1")) << "the list stays empty";
        game.tap("close");
        game.advance(300);
        game.system("suspend");
        game.system("resume");
        open_overlay(game, "login");
        fill_in(game, {{"username", "ann"}, {"password", "pa55"}});
        game.tap("go");

        // While the requests are out, every frame takes its own time and no more.
        for (int i = 0; i < 10; ++i) {
            const auto start = std::chrono::steady_clock::now();
            game.advance(17);
            // The limit is half the 500 ms timeout: a frame that waited for the silent server
            // would take about 500 ms and fail here, while a slow test machine still has room
            // above 17 ms.
            EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(250));
        }
        ASSERT_TRUE(run_until(game, [&] { return message_line(game).visible; }));
        EXPECT_EQ(message_line(game).text, "Invalid Username/Password");
        const json state = game.state();
        EXPECT_EQ(state["alert"], nullptr);
        // The failed log-in must not overwrite the record the game started with.
        EXPECT_EQ(state["records"]["user"], records["user"]) << "the player stays logged in";
        EXPECT_EQ(state["records"]["playerscores"]["totalcredits"], records["playerscores"]["totalcredits"]);
    }
}

// The same refusal reached by a suspend, with no overlay open. Only the session's key leaves the
// key file, as the device token does not belong to the log-in.
TEST(BackendDownTest, AnInvalidSessionIsDroppedAndThePlayerLoggedOut)
{
    test::FakeServer server;
    server.reply({400, R"({"code":209,"error":"Invalid session token"})"});
    const auto dir = temp_dir();
    write_document(dir, "user.json", {{"id", "u1"}, {"name", "ann"}, {"scoreId", "s1"}});
    write_document(dir, "keyfile.json", {{"device_token", "d1"}, {"session_token", "r:stale"}});
    Harness game{with_server(dir, server.url())};
    game.system("suspend");
    ASSERT_TRUE(run_until_answered(game, "update Score"));
    EXPECT_EQ(server.requests().at(0).header("x-parse-session-token"), "r:stale");
    EXPECT_EQ(read_document(dir, "keyfile.json"), json({{"device_token", "d1"}})) << "the other keys stay";
    EXPECT_EQ(read_document(dir, "user.json"), json::object());
    EXPECT_EQ(game.state()["alert"]["title"], "Logged Out");
}

} // namespace
} // namespace fg::testing
