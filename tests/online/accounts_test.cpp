// Logging in and registering through the overlays: the messages, the user record, the
// Score object, and the reconciliation of local and cloud progress.
#include "online/accounts/log_out.hpp"
#include "platform/services/parse/session_token.hpp"
#include "tests/online/online_fixture.hpp"

namespace fg::testing {
namespace {

// Opens the overlay, types into its fields and taps "go". The 100 ms afterwards are enough for an
// answer the game gives by itself; a server's answer comes from another thread in real time, so a
// test with a server must still wait with run_until or run_until_answered.
void log_in(Harness& game, const std::string& name, const std::string& password,
            const std::string& overlay = "login")
{
    open_overlay(game, overlay);
    fill_in(game, {{"username", name}, {"password", password}});
    // What was logged so far is read and dropped, so that a test's next log() starts with what the
    // tap caused.
    game.log();
    game.tap("go");
    game.advance(100);
}

// Takes the repeated password separately so that a test can make the two differ. The overlay stays
// open after a refusal, so the fields can be corrected and "go" tapped again.
void register_account(Harness& game, const std::string& name, const std::string& password,
                      const std::string& again)
{
    open_overlay(game, "register");
    fill_in(game, {{"username", name}, {"password", password}, {"password2", again}});
    game.log();
    game.tap("go");
    game.advance(100);
}

// An upload of progress carries these four fields, so one builder serves the local document, the
// cloud's Score and the expected request.
json progress(double progressive, long long credits, double levelprogress, int level)
{
    return {{"progressive", progressive}, {"totalcredits", credits}, {"levelprogress", levelprogress}, {"level", level}};
}

// A server whose log-in answers "ann" (u1) and whose Score query answers `cloud` (s1),
// or no Score when `cloud` is null; updates and creations succeed.
void serve_account(test::FakeServer& server, const json& cloud)
{
    server.route("POST", "/parse/login", {200, R"({"objectId":"u1","username":"ann","sessionToken":"r:1"})"});
    json results = json::array();
    // An account without a Score is an empty result list with status 200, not an error; the game
    // then creates one and takes the id "s2" from the answer to the POST.
    if (!cloud.is_null()) {
        json score = cloud;
        score["objectId"] = "s1";
        score["userId"] = "u1";
        results.push_back(score);
    }
    server.route("GET", "/parse/classes/Score", {200, json({{"results", results}}).dump()});
    server.route("PUT", "/parse/classes/Score/", {200, R"({"updatedAt":"2026-01-01T00:00:00.000Z"})"});
    server.route("POST", "/parse/classes/Score", {201, R"({"objectId":"s2","createdAt":"2026-01-01T00:00:00.000Z"})"});
}

// Compares the text alone, so visibility and colour are left to the caller. Gives up with false
// after run_until's 8 seconds.
bool message_shown(Harness& game, const std::string& text)
{
    return run_until(game, [&] { return message_line(game).text == text; });
}

// The larger "progressive" wins and takes the other three fields with it: local 250000.456 with
// 800 credits goes up over a cloud with 99999 credits, and cloud 260000.25 with 1234 credits
// replaces 900000 local ones. Equal values move nothing either way. A cloud Score without a level
// loses even with the larger jackpot, 999999 against 250000.
TEST(AccountsTest, LogInReconcilesOnTheJackpotAloneInEachCase)
{
    const struct {
        const char* what;
        json local;
        json cloud;
        bool uploads;         // the local four go to the cloud
        json local_after;     // the four local fields afterwards
    } cases[] = {
        {"equal jackpots, whatever the credits", progress(250000, 5000, 0.25, 3), progress(250000, 9000, 0.5, 7), false,
         progress(250000, 5000, 0.25, 3)},
        {"local larger", progress(250000.456, 800, 0.1, 2), progress(250000, 99999, 0.9, 30), true,
         progress(250000.456, 800, 0.1, 2)},
        {"cloud larger, though the local credits are higher", progress(250000, 900000, 0.3, 20),
         progress(260000.25, 1234, 0.5, 4), false, progress(260000.25, 1234, 0.5, 4)},
        {"cloud without a level", progress(250000, 700, 0.2, 5),
         {{"progressive", 999999}, {"totalcredits", 1}, {"levelprogress", 0.2}}, true, progress(250000, 700, 0.2, 5)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::FakeServer server;
        serve_account(server, c.cloud);
        const auto dir = temp_dir();
        // The document must lie in the directory before the Harness starts a game on it.
        write_document(dir, "playerscores.json", c.local);
        Harness game{with_server(dir, server.url())};

        log_in(game, "ann", "pa55");
        // The answer to the Score query decides whether an upload follows; a check made sooner
        // would find no update in any case.
        ASSERT_TRUE(run_until_answered(game, "query Score"));
        if (c.uploads) {
            ASSERT_TRUE(run_until_answered(game, "update Score"));
        }
        const MessageLine line = message_line(game);
        EXPECT_EQ(line.text, "Login successful");
        EXPECT_TRUE(line.visible && line.green);
        const json user = read_document(dir, "user.json");
        // Comparing the whole record also catches a key that does not belong there, such as the
        // session token.
        EXPECT_EQ(user, json({{"id", "u1"}, {"name", "ann"}, {"scoreId", "s1"}}));

        const json log = game.log();
        const json updates = events_of(log, "backend", "update");
        if (c.uploads) {
            ASSERT_EQ(updates.size(), 1u);
            EXPECT_EQ(updates[0]["objectId"], "s1");
            json sent = c.local;
            // The jackpot is sent rounded to two decimals: 250000.456 * 100 + 0.5 is 25000046.1,
            // floored to 25000046, which gives 250000.46. The other three fields go as they are.
            sent["progressive"] = std::floor(c.local["progressive"].get<double>() * 100 + 0.5) / 100;
            EXPECT_EQ(updates[0]["fields"], sent);
            // The update comes after the log-in and the query, so it is the request at the back.
            EXPECT_EQ(json::parse(server.requests().back().body), sent);
        } else {
            EXPECT_TRUE(updates.empty()) << updates.dump();
        }
        const json p = game.records()["playerscores"];
        // Compared key by key, as the record may hold more than these four. The local jackpot
        // keeps its third decimal, 250000.456, though 250000.46 was sent.
        for (const auto& [key, value] : c.local_after.items())
            EXPECT_EQ(p[key], value) << key;
        // Only the case with the larger cloud jackpot gets here: its 1234 credits must reach the
        // saved document as well as the running game.
        if (c.local_after != c.local) {
            EXPECT_EQ(read_document(dir, "playerscores.json")["totalcredits"], c.local_after["totalcredits"]);
            EXPECT_EQ(game.text("credits"), "1,234") << "the menu shows the cloud's credits";
        }
    }
}

// The refusal ends the log-in: no Score query follows, so the server sees a single request and the
// user stays logged out.
TEST(AccountsTest, AFailedLogInSaysSoInRedAndChangesNothing)
{
    test::FakeServer server;
    server.route("POST", "/parse/login", {404, R"({"code":101,"error":"Invalid username/password."})"});
    Harness game{with_server(temp_dir(), server.url())};
    log_in(game, "ann", "wrong");
    ASSERT_TRUE(message_shown(game, "Invalid Username/Password"));
    const MessageLine line = message_line(game);
    EXPECT_TRUE(line.visible);
    EXPECT_FALSE(line.green);
    EXPECT_FALSE(game.game().stores.user.logged_in());
    const json log = game.log();
    EXPECT_TRUE(events_of(log, "backend", "query").empty());
    EXPECT_EQ(events_of(log, "backend", "login").size(), 1u);
    // The whole log is dumped and searched, so the password would be found in whichever event
    // carried it.
    EXPECT_EQ(log.dump().find("wrong"), std::string::npos) << "no password in the log";
    EXPECT_EQ(server.requests().size(), 1u);
}

// No waiting loop is needed: with no backend the refusal comes within the 100 ms that log_in
// advances. The player reads the same message as after a wrong password, while the console line
// gives the real reason.
TEST(AccountsTest, WithoutABackendALogInFailsAtOnceAndThePlayGoesOn)
{
    Harness game{temp_dir()};
    log_in(game, "ann", "pa55");
    const MessageLine line = message_line(game);
    EXPECT_EQ(line.text, "Invalid Username/Password");
    EXPECT_TRUE(line.visible && !line.green);
    EXPECT_FALSE(game.game().stores.user.logged_in());
    EXPECT_TRUE(console_has(game.log(), "backend: login _User not sent: no backend is enabled in the settings"));
    game.tap("close");
    game.advance(400);
    game.tap("play");
    game.advance(300);
    EXPECT_EQ(game.state()["scene"], "luckyslots");
}

// This log-in overlay is opened over the machine, so "play" comes first. The account has no Score,
// which adds a step: the query finds nothing, the game creates a Score, and its id "s2" completes
// the user record.
TEST(AccountsTest, TheLogInOverlayOverTheMachineBehavesTheSame)
{
    test::FakeServer server;
    serve_account(server, nullptr);
    Harness game{with_server(temp_dir(), server.url())};
    game.tap("play");
    game.advance(100);
    log_in(game, "ann", "pa55", "loginluckyslots");
    ASSERT_TRUE(run_until_answered(game, "create Score"));
    EXPECT_EQ(message_line(game).text, "Login successful");
    // An account whose Score never came into being gets one now.
    const json created = events_of(game.log(), "backend", "create");
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0]["fields"]["userId"], "u1");
    EXPECT_TRUE(game.game().stores.user.can_upload());
    EXPECT_EQ(*game.game().stores.user.scoreId, "s2");
}

// Two attempts in one overlay: differing passwords stop before any request, then matching ones
// sign up and create the Score from the local progress.
TEST(AccountsTest, RegistrationSendsOnlyMatchingPasswordsAndMakesTheScore)
{
    test::FakeServer server;
    server.route("POST", "/parse/users", {201, R"({"objectId":"u7","sessionToken":"r:7"})"});
    server.route("POST", "/parse/classes/Score", {201, R"({"objectId":"s7","createdAt":"2026-01-01T00:00:00.000Z"})"});
    const auto dir = temp_dir();
    write_document(dir, "playerscores.json", progress(200123.456, 4321, 0.37, 6));
    Harness game{with_server(dir, server.url())};

    register_account(game, "ann", "one", "two");
    MessageLine line = message_line(game);
    EXPECT_EQ(line.text, "Passwords must match");
    EXPECT_TRUE(line.visible && !line.green);
    json log = game.log();
    EXPECT_TRUE(events_of(log, "backend").empty()) << "nothing is sent";
    // The refused attempt still saves the progress. at(0) throws if there is no save event, which
    // fails the test.
    EXPECT_EQ(events_of(log, "save").at(0)["document"], "playerscores.json");

    // The name stays as typed in the first attempt, so only the passwords are entered again; the
    // record checked below still says "ann".
    fill_in(game, {{"password", "pa55"}, {"password2", "pa55"}});
    game.tap("go");
    ASSERT_TRUE(run_until_answered(game, "create Score"));
    line = message_line(game);
    EXPECT_EQ(line.text, "Registration successful");
    EXPECT_TRUE(line.green);
    const User& user = game.game().stores.user;
    ASSERT_TRUE(user.can_upload());
    EXPECT_EQ(user, (User{"u7", "ann", "s7"}));
    const json created = events_of(game.log(), "backend", "create");
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0]["class"], "Score");
    // The jackpot 200123.456 goes out as 200123.46. A creation carries the owner's name and id
    // besides the four fields, where an update sends the four alone.
    const json fields = {{"progressive", 200123.46}, {"totalcredits", 4321}, {"levelprogress", 0.37},
                         {"level", 6},           {"username", "ann"},   {"userId", "u7"}};
    EXPECT_EQ(created[0]["fields"], fields);
    // The sign-up and the creation, with nothing from the refused attempt; index 1 is the
    // creation.
    ASSERT_EQ(server.requests().size(), 2u);
    EXPECT_EQ(json::parse(server.requests()[1].body), fields);
    EXPECT_EQ(read_document(dir, "user.json")["scoreId"], "s7");
}

// The sign-up and the creation of the Score are two requests, and the second can fail alone. The
// player still reads that registration succeeded, and the record keeps id and name without a
// scoreId, which holds back uploads on suspend.
TEST(AccountsTest, AFailedScoreCreationLeavesTheAccountWithoutAScoreId)
{
    test::FakeServer server;
    server.route("POST", "/parse/users", {201, R"({"objectId":"u9","sessionToken":"r:t9"})"});
    server.route("POST", "/parse/classes/Score", {500, R"({"message":"Internal server error."})"});
    const auto dir = temp_dir();
    Harness game{with_server(dir, server.url())};
    register_account(game, "ann", "pa55", "pa55");
    ASSERT_TRUE(run_until_answered(game, "create Score"));
    EXPECT_EQ(message_line(game).text, "Registration successful");
    EXPECT_EQ(read_document(dir, "user.json"), json({{"id", "u9"}, {"name", "ann"}}));
    // The token came with the answer to the sign-up, so the creation has to wait for that answer.
    EXPECT_EQ(server.requests()[1].header("x-parse-session-token"), "r:t9") << "the Score is made in the session";
}

// The log-in answer is held back so that the overlay can close first. It must then still fill the
// user record, start the Score query and lead to the upload, none of which may depend on the
// overlay.
TEST(AccountsTest, AnswersAfterTheOverlayClosedStillCompleteTheLogIn)
{
    test::FakeServer server;
    test::FakeReply slow{200, R"({"objectId":"u1","username":"ann","sessionToken":"r:1"})"};
    slow.delay_ms = 400;
    server.route("POST", "/parse/login", slow);
    // A cloud jackpot of 1 lies below the local one, so this answer leads to an upload.
    server.route("GET", "/parse/classes/Score", {200, R"({"results":[{"objectId":"s1","progressive":1,
        "totalcredits":5,"levelprogress":0,"level":1}]})"});
    server.reply({200, R"({"updatedAt":"x"})"});
    Harness game{with_server(temp_dir(), server.url())};
    log_in(game, "ann", "pa55");
    game.tap("close");
    game.advance(400);
    ASSERT_EQ(game.state()["overlay"], nullptr);
    // The message line went with the overlay, so the wait watches the user record instead.
    ASSERT_TRUE(run_until(game, [&] { return game.game().stores.user.scoreId.has_value(); }));
    EXPECT_EQ(game.game().stores.user, (User{"u1", "ann", "s1"}));
    ASSERT_TRUE(run_until(game, [&] { return server.requests().size() == 3; })) << "the local jackpot is uploaded";
    EXPECT_EQ(server.requests()[2].method, "PUT");
}

// An upload needs both the id and the scoreId; a record lacking either sends nothing. No server is
// involved: the game logs its update event even with no backend enabled, and the test counts that
// event.
TEST(AccountsTest, SuspendUploadsOnlyForACompleteUserRecord)
{
    const struct {
        json user;
        bool uploads;
    } cases[] = {
        {json::object(), false},
        {{{"id", "u1"}, {"name", "ann"}}, false},
        {{{"name", "ann"}, {"scoreId", "s1"}}, false},
        {{{"id", "u1"}, {"name", "ann"}, {"scoreId", "s1"}}, true},
    };
    for (const auto& c : cases) {
        const auto dir = temp_dir();
        write_document(dir, "user.json", c.user);
        write_document(dir, "playerscores.json", progress(201234.567, 3000, 0.5, 4));
        Harness game{dir};
        // Drops the events of the start, so that only those of the suspend are counted.
        game.log();
        game.system("suspend");
        const json updates = events_of(game.log(), "backend", "update");
        ASSERT_EQ(updates.size(), c.uploads ? 1u : 0u) << c.user.dump();
        if (c.uploads) {
            EXPECT_EQ(updates[0]["fields"], progress(201234.57, 3000, 0.5, 4));
        }
    }
}

// The token may lie in keyfile.json and nowhere else: the other files in the directory and the log
// are searched for it.
TEST(AccountsTest, TheSessionStaysOutOfTheUserRecordAndLoggingOutForgetsIt)
{
    test::FakeServer server;
    server.route("POST", "/parse/login", {200, R"({"objectId":"u1","username":"ann","sessionToken":"r:secret"})"});
    server.reply({200, R"({"results":[]})"});
    const auto dir = temp_dir();
    Harness game{with_server(dir, server.url())};
    log_in(game, "ann", "pa55");
    ASSERT_TRUE(run_until(game, [&] { return message_line(game).visible; }));
    EXPECT_EQ(SessionToken::in(dir.string()).get(), "r:secret");
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        // The key file is where SessionToken keeps the token, so finding it there is right.
        if (entry.path().filename() == "keyfile.json")
            continue;
        std::ifstream in(entry.path());
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(text.find("secret"), std::string::npos) << entry.path();
    }
    EXPECT_EQ(game.log().dump().find("secret"), std::string::npos);

    log_out(game.game());
    EXPECT_EQ(SessionToken::in(dir.string()).get(), std::nullopt);
    // Logging out leaves an empty object in the document, not a missing file.
    EXPECT_EQ(read_document(dir, "user.json"), json::object());
}

} // namespace
} // namespace fg::testing

namespace fg::testing {
namespace {

// The player starts out logged in through the two documents, with a token the server no longer
// accepts. Opening the high scores uploads the score, the server answers with code 209, and the
// game clears record and token and shows the alert.
TEST(AccountsTest, ASessionTheServerEndedLogsThePlayerOutWithOneAlert)
{
    test::FakeServer server;
    server.route("PUT", "/parse/classes/Score", {400, R"({"code":209,"error":"Invalid session token"})"});
    server.route("GET", "/parse/classes/Score", {200, R"({"results":[]})"});
    const auto dir = temp_dir();
    write_document(dir, "user.json", {{"id", "u1"}, {"name", "ann"}, {"scoreId", "s1"}});
    write_document(dir, "keyfile.json", {{"session_token", "r:ended"}});
    Harness game{with_server(dir, server.url())};
    game.tap("highscores");
    ASSERT_TRUE(run_until_answered(game, "update Score"));
    ASSERT_TRUE(run_until(game, [&] { return game.state()["alert"].is_object(); }));
    const json alert = game.state()["alert"];
    EXPECT_EQ(alert["title"], "Logged Out");
    EXPECT_EQ(alert["message"], "Your session has ended. Please log in again.");
    EXPECT_EQ(read_document(dir, "user.json"), json::object());
    EXPECT_EQ(SessionToken::in(dir.string()).get(), std::nullopt);

    // The overlay stays open through the logout and must switch to its logged-out look in place.
    game.advance(300);
    EXPECT_EQ(game.state()["overlay"], "highscores");
    const json objects = game.state()["objects"];
    EXPECT_EQ(objects["submitted"]["visible"], false) << "never says submitted for a lost session";
    EXPECT_EQ(objects["login"]["visible"], true);
    EXPECT_EQ(objects["register"]["visible"], true);

    game.ok({{"cmd", "alert"}, {"button", 1}});
    // With the record emptied, this suspend has nothing to upload, so no second refusal can raise
    // the alert again.
    game.system("suspend");
    game.advance(500);
    EXPECT_FALSE(game.state()["alert"].is_object()) << "told once";
    open_overlay(game, "options");
    EXPECT_EQ(game.state()["objects"]["login"]["visible"], true);
    EXPECT_EQ(game.state()["objects"]["logout"]["visible"], false);
}

// The alert stands between the button and the request, so the test goes through it twice:
// cancelled, which must change nothing, then confirmed.
TEST(AccountsTest, DeletingTheAccountAsksFirstThenLogsOut)
{
    test::FakeServer server;
    server.route("POST", "/parse/functions/deleteAccount", {200, R"({"result":{"deleted":true}})"});
    const auto dir = temp_dir();
    write_document(dir, "user.json", {{"id", "u1"}, {"name", "ann"}, {"scoreId", "s1"}});
    write_document(dir, "keyfile.json", {{"session_token", "r:live"}});
    Harness game{with_server(dir, server.url())};
    open_overlay(game, "options");
    game.tap("info");
    EXPECT_EQ(game.state()["objects"]["deleteaccount"]["visible"], true);
    game.tap("deleteaccount");
    EXPECT_EQ(game.state()["alert"]["buttons"], json({"Cancel", "Delete"}));
    // Alert buttons count from 1 in the order listed: 1 is "Cancel", 2 is "Delete".
    game.ok({{"cmd", "alert"}, {"button", 1}});
    game.advance(300);
    EXPECT_TRUE(server.requests().empty()) << "cancelled";
    EXPECT_EQ(read_document(dir, "user.json")["name"], "ann");

    game.tap("deleteaccount");
    game.ok({{"cmd", "alert"}, {"button", 2}});
    ASSERT_TRUE(run_until_answered(game, "delete _User"));
    game.advance(300);
    // The deletion is the one request in the whole test, so neither the cancelled attempt nor the
    // logout afterwards sent anything.
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].header("x-parse-session-token"), "r:live");
    EXPECT_EQ(game.state()["alert"]["title"], "Account Deleted");
    EXPECT_EQ(read_document(dir, "user.json"), json::object());
    const json objects = game.state()["objects"];
    EXPECT_EQ(objects["login"]["visible"], true);
    EXPECT_EQ(objects["deleteaccount"]["visible"], false);
}

} // namespace
} // namespace fg::testing
