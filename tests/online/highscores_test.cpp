// The leaderboard: the request, the rows as the service answers them, and the
// submission state from the user record.
#include "online/leaderboard/leaderboard_rows.hpp"
#include "tests/online/online_fixture.hpp"

namespace fg::testing {
namespace {

// Exactly 28 bytes, 26 letters and two digits: the longest name shown whole. One more character
// makes it 29 and gets it cut.
const std::string name28 = "abcdefghijklmnopqrstuvwxyz12";

// The credits run 1234567, 999, 5000, 0, so the ranks can only match if rows keep the order of the
// answer and are not sorted by the game.
TEST(HighscoresTest, RowsFollowTheAnswerWithTheNameRuleAndCommaScores)
{
    json results = json::array({
        {{"objectId", "a"}, {"username", name28}, {"level", 12}, {"totalcredits", 1234567}},
        {{"objectId", "b"}, {"username", name28 + "3"}, {"level", 3}, {"totalcredits", 999}},
        {{"objectId", "c"}, {"level", 7}, {"totalcredits", 5000}},
        {{"objectId", "d"}, {"username", "zero"}, {"level", 1}, {"totalcredits", 0}},
    });
    // With the four above this makes 150 results. The fake server pays no heed to the limit in the
    // request, so the cap of 100 rows has to come from the game.
    for (int i = 0; i < 146; ++i)
        results.push_back({{"objectId", "x" + std::to_string(i)}, {"username", "p"}, {"level", 1}, {"totalcredits", 1}});
    test::FakeServer server;
    server.reply({200, json({{"results", results}}).dump()});
    Harness game{with_server(temp_dir(), server.url())};
    game.tap("highscores");
    ASSERT_TRUE(run_until_answered(game, "query Score"));
    game.advance(50);

    const json objects = game.state()["objects"];
    const struct {
        int row;
        std::string user, level, score;
    } rows[] = {
        {1, name28, "12", "1,234,567"},
        {2, name28 + "...", "3", "999"},
        {3, "undefined", "7", "5,000"},
        {4, "zero", "1", "0"},
    };
    for (const auto& r : rows) {
        const std::string n = std::to_string(r.row);
        EXPECT_EQ(objects["rank" + n]["text"], n);
        EXPECT_EQ(objects["user" + n]["text"], r.user);
        EXPECT_EQ(objects["level" + n]["text"], r.level);
        EXPECT_EQ(objects["score" + n]["text"], r.score);
        EXPECT_DOUBLE_EQ(objects["user" + n]["y"].get<double>(), objects["score" + n]["y"].get<double>())
            << "one row";
        // However long the name, each cell keeps clear of the next one.
        const char* cells[] = {"rank", "user", "level", "score"};
        // A cell's x is its centre, so its right edge is x + width / 2 and must lie left of the
        // next cell's x - width / 2. Four cells make three pairs.
        for (int i = 0; i + 1 < 4; ++i) {
            const json& a = objects[cells[i] + n];
            const json& b = objects[cells[i + 1] + n];
            EXPECT_LT(a["x"].get<double>() + a["width"].get<double>() / 2,
                      b["x"].get<double>() - b["width"].get<double>() / 2)
                << cells[i] << n << " runs into " << cells[i + 1] << n;
        }
    }
    EXPECT_TRUE(objects.contains("rank100"));
    EXPECT_FALSE(objects.contains("rank101")) << "at most 100 rows";

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    // Decoded, the condition is {"totalcredits":{"$gte":0}}, which leaves out negative scores.
    EXPECT_EQ(requests[0].target, "/parse/classes/Score?where=%7B%22totalcredits%22%3A%7B%22%24gte%22%3A0%7D%7D"
                                  "&limit=100")
        << "no sort key";
}

// Without a backend (off, or on with no address) the overlay asks for nothing and says
// once why its list stays empty; with one it asks and says nothing of the kind.
TEST(HighscoresTest, WithoutABackendNothingIsAskedAndTheOverlaySaysWhy)
{
    // One server is shared by the three games, so the count at the end covers them all.
    test::FakeServer server;
    server.reply({200, json({{"results", json::array()}}).dump()});
    const struct {
        const char* name;
        EngineOptions options;
        bool has_server;
    } cases[] = {
        {"off", headless_options(temp_dir()), false},
        {"no address", with_server(temp_dir(), ""), false},
        {"a server", with_server(temp_dir(), server.url()), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Harness game{c.options};
        game.tap("highscores");
        game.advance(300);
        const json objects = game.state()["objects"];
        EXPECT_EQ(objects.contains("noserver"), !c.has_server);
        if (!c.has_server) {
            EXPECT_EQ(objects["noserver"]["text"], "Scores need an account server.");
            // A call made without a backend leaves this line in the console, as the log-in does;
            // its absence shows that the overlay did not even try.
            EXPECT_FALSE(console_has(game.log(), "backend: query Score not sent: no backend is enabled in the settings"))
                << "nothing asked";
        } else {
            // The REST client asks from its own thread.
            EXPECT_TRUE(run_until(game, [&] { return !server.requests().empty(); }));
        }
    }
    EXPECT_EQ(server.requests().size(), 1u) << "the game with a server asks once";
}

// The limit counts bytes, but a cut that would split a UTF-8 letter moves back before it. After 27
// letters the two-byte one fills bytes 28 and 29, so 27 remain; after 26 it ends on byte 28 and
// stays. A missing or null name reads "undefined", while an empty one stays empty.
TEST(HighscoresTest, ANameIsCutAtItsTwentyEighthByteButNeverInsideACharacter)
{
    const struct {
        json score;
        std::string shown;
    } cases[] = {
        {{{"username", name28}}, name28},
        {{{"username", name28 + "3"}}, name28 + "..."},
        {{{"username", ""}}, ""},
        {{{"username", nullptr}}, "undefined"},
        {json::object(), "undefined"},
        // 27 bytes and a two-byte letter across the 28th byte
        {{{"username", std::string(27, 'a') + "\xC3\xA9" + "b"}}, std::string(27, 'a') + "..."},
        {{{"username", std::string(26, 'a') + "\xC3\xA9" + "b"}}, std::string(26, 'a') + "\xC3\xA9" + "..."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(leaderboard_name(c.score), c.shown) << c.score.dump();
}

// Fractions round to the nearest whole number with halves going up, 0.5 to 1 and 2.4 to 2, and
// negatives become 0. Credits get commas, levels do not. Numbers beyond 64 bits still print in
// full at 1e20, but from 1e21 on, as the cases show, in the short form "1e+21". A string or null
// gives an empty cell.
TEST(HighscoresTest, AnyNumberPrintsWholeWithoutOverflowAndNeverNegative)
{
    const struct {
        json level, credits;
        std::string shown_level, shown_credits;
    } cases[] = {
        {7, 1234567, "7", "1,234,567"},
        {1000000, 1000000000000000LL, "1000000", "1,000,000,000,000,000"},
        {2147483647, json::parse("10000000000000000000"), "2147483647", "10,000,000,000,000,000,000"},
        {json::parse("18446744073709551615"), json::parse("18446744073709551615"), "18446744073709551615",
         "18,446,744,073,709,551,615"},
        {1.5, 0.5, "2", "1"},
        {2.4, 1e19, "2", "10,000,000,000,000,000,000"},
        {-5, -1000000000000LL, "0", "0"},
        {-0.7, -1e300, "0", "0"},
        {3, 1.7976931348623157e308, "3", "1.8e+308"},
        {1e22, 1e20, "1e+22", "100,000,000,000,000,000,000"},
        {4, 1e21, "4", "1e+21"},
        {"12", "lots", "", ""},
        {nullptr, nullptr, "", ""},
    };
    for (const auto& c : cases) {
        // Each pair goes through leaderboard_rows as a one-row answer, so the row's own formatting
        // is tested and not a helper alone.
        const json results = json::array({{{"username", "p"}, {"level", c.level}, {"totalcredits", c.credits}}});
        const auto rows = leaderboard_rows(results);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].level, c.shown_level) << c.level.dump();
        EXPECT_EQ(rows[0].score, c.shown_credits) << c.credits.dump();
    }
}

// "Your score is submitted." only once the server has taken the upload; the leaderboard is
// asked for after it, so that the player's row holds what "Your Score" shows.
TEST(HighscoresTest, TheSubmittedLineTellsWhatTheServerDidWithTheUpload)
{
    const json account = {{"id", "u1"}, {"name", "ann"}, {"scoreId", "s1"}};
    const struct {
        const char* name;
        json user;         // null: no document
        int update_status; // 0: no server at all
        bool logged_in;
        const char* line;  // null: hidden
    } cases[] = {
        {"logged out", nullptr, 200, false, nullptr},
        {"only a name", {{"name", "ann"}}, 200, false, nullptr},
        {"the server takes it", account, 200, true, "Your score is submitted."},
        {"the server refuses it", account, 500, true, "Your score could not be sent."},
        {"no server answers", account, 0, true, "Your score could not be sent."},
        {"no Score object to send to", {{"id", "u1"}, {"name", "ann"}}, 200, true, "Your score could not be sent."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto dir = temp_dir();
        // A null user writes no file, so the game starts as for a new player.
        if (!c.user.is_null())
            write_document(dir, "user.json", c.user);
        write_document(dir, "playerscores.json",
                       {{"progressive", 200000}, {"totalcredits", 1234567}, {"levelprogress", 0}, {"level", 2}});
        test::FakeServer server;
        // With status 0 this route is never used, because the game then gets the closed address
        // instead of this server's.
        server.route("PUT", "/parse/classes/Score/s1", {c.update_status, R"({"updatedAt":"2026-12-25T00:00:00Z"})"});
        server.reply({200, R"({"results":[{"objectId":"s1","username":"ann","level":2,"totalcredits":1234567}]})"});
        Harness game{with_server(dir, c.update_status ? server.url() : test::FakeServer::closed_url(), 500)};
        game.tap("highscores");
        game.advance(300);
        EXPECT_EQ(game.text("yourscore"), "1,234,567");
        // The wait runs in every case, but with no server its result is excused.
        ASSERT_TRUE(run_until_answered(game, "query Score") || !c.update_status);
        // The result is ignored on purpose: if the line does not settle within 3 seconds, the
        // checks below fail and name what is wrong.
        run_until(game, [&] { return game.object("submitted")["visible"] == (c.line != nullptr); }, 3);
        const json objects = game.state()["objects"];
        EXPECT_EQ(objects["submitted"]["visible"], c.line != nullptr);
        if (c.line) {
            EXPECT_EQ(objects["submitted"]["text"], c.line);
        }
        // The invitation to submit and the two buttons are the reverse of being logged in, even
        // when the upload failed: a refused score must not look like a logout.
        EXPECT_EQ(objects["tosubmit"]["visible"], !c.logged_in);
        // Visible and enabled are checked apart, since a hidden button that stayed enabled would
        // be a different fault.
        for (const char* button : {"login", "register"}) {
            EXPECT_EQ(objects[button]["visible"], !c.logged_in);
            EXPECT_EQ(objects[button]["enabled"], !c.logged_in);
        }
        if (std::string(c.name) == "the server takes it") {
            // Exactly two requests, and their order matters: a leaderboard asked for first could
            // return the player's row with the old credits.
            const auto requests = server.requests();
            ASSERT_EQ(requests.size(), 2u);
            EXPECT_EQ(requests[0].method, "PUT") << "the upload first";
            EXPECT_EQ(json::parse(requests[0].body)["totalcredits"], 1234567) << "the credits shown";
            EXPECT_EQ(requests[1].method, "GET") << "then the leaderboard";
            EXPECT_EQ(objects["score1"]["text"], objects["yourscore"]["text"]);
        }
        // Only the "logged out" case gets here, as "only a name" does have a document.
        if (!c.logged_in && c.user.is_null()) {
            game.tap("register");
            game.advance(300);
            EXPECT_EQ(game.state()["overlay"], "register") << "it replaces the high scores";
        }
    }
}

} // namespace
} // namespace fg::testing
