// The accounts, the cloud copy and the leaderboard against the real backend: the REST
// client, parse-server's rules and the game's overlays together.
#include "tests/online/online_fixture.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fstream>

namespace fg {
namespace {

using nlohmann::json;
using namespace testing;

// Runs whole games against a real server and checks both ends: what the overlay tells the player
// and what the Score table holds afterwards. live_url takes the address from the JSON file that
// FG_LIVE_SETTINGS names, and without it SetUp skips the tests. A test usually gets its account
// through register_account or log_in, then waits with run_until, since answers come some time
// after the call. Accounts outlive a run in the database, so names come from fresh_name.
std::string live_url()
{
    const char* file = std::getenv("FG_LIVE_SETTINGS");
    if (!file)
        return {};
    // Only an unset variable leads to a skip. If the named file is missing or is not JSON, parse
    // throws and the test fails.
    std::ifstream in(file);
    return json::parse(in)["backend"]["url"].get<std::string>();
}

// Names no earlier run of the same database has taken.
std::string fresh_name(const std::string& stem)
{
    // The counter keeps names apart within one second and the clock keeps runs apart: at time
    // 1700012345 the first name from the stem ann is ann12345x0.
    static std::atomic<int> counter{0};
    return stem + std::to_string(std::time(nullptr) % 100000) + "x" + std::to_string(counter++);
}

class LiveBackend : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip in SetUp keeps the test body from running, so game() is not called with an empty
        // address.
        if (live_url().empty())
            GTEST_SKIP() << "FG_LIVE_SETTINGS names no live backend";
    }
    // On the heap, so that a test can hold several games side by side and hand one out of a
    // lambda. Documents the game should start with must be in the folder before this call.
    std::unique_ptr<Harness> game(const std::filesystem::path& dir)
    {
        return std::make_unique<Harness>(with_server(dir, live_url(), 8000));
    }
    // Waits for the exact text and answers false when the limit runs out; callers then print the
    // line that was there instead.
    static bool message_is(Harness& game, const std::string& text)
    {
        return run_until(game, [&] { return message_line(game).text == text; }, 20);
    }
    // Registers through the overlay; answers the user record once the Score id is known.
    json register_account(Harness& game, const std::string& name, const std::string& password)
    {
        open_overlay(game, "register");
        fill_in(game, {{"username", name}, {"password", password}, {"password2", password}});
        game.tap("go");
        EXPECT_TRUE(message_is(game, "Registration successful")) << message_line(game).text;
        // The success message does not yet mean that the Score id has arrived. The record is read
        // after both, because tests go on to use its id and scoreId.
        EXPECT_TRUE(run_until(game, [&] { return game.game().stores.user.scoreId.has_value(); }, 20));
        return game.records()["user"];
    }
    // The expected message is a parameter, so the same steps serve for a login that works and for
    // one that is refused.
    void log_in(Harness& game, const std::string& name, const std::string& password, const std::string& expect)
    {
        open_overlay(game, "login");
        fill_in(game, {{"username", name}, {"password", password}});
        game.tap("go");
        EXPECT_TRUE(message_is(game, expect)) << message_line(game).text;
    }
    // Asks the server for the user's Score row rather than reading the game's own stores, so it
    // shows what was really saved. Answers a null json when there is no row, which the deletion
    // test relies on.
    static json cloud_score(Harness& game, const std::string& user_id)
    {
        json results;
        bool answered = false;
        game.game().engine.services().backend->query("Score", {{"userId", user_id}}, std::nullopt,
                                                     [&](const BackendAnswer& a) {
                                                         // An answer without a results field counts as no
                                                         // rows.
                                                         results = a.result.value("results", json::array());
                                                         answered = true;
                                                     });
        EXPECT_TRUE(run_until(game, [&] { return answered; }, 20));
        return results.empty() ? json() : results[0];
    }
};

TEST_F(LiveBackend, RegistrationMakesTheScoreWithTheJackpotToTheCentAndDuplicatesFail)
{
    const std::string name = fresh_name("ann");
    const auto dir = temp_dir();
    write_document(dir, "playerscores.json",
                   {{"progressive", 212345.678}, {"totalcredits", 3100}, {"levelprogress", 0.5}, {"level", 4}});
    auto first = game(dir);
    const json user = register_account(*first, name, "s3cret-pw");
    const json score = cloud_score(*first, user["id"]);
    EXPECT_EQ(score["username"], name);
    EXPECT_EQ(score["totalcredits"], 3100);
    EXPECT_EQ(score["level"], 4);
    // The document holds 212345.678 and the cloud must hold 212345.68: the jackpot is rounded to
    // the cent on its way up.
    EXPECT_NEAR(score["progressive"].get<double>(), 212345.68, 1e-9);
    EXPECT_FALSE(read_document(dir, "user.json").contains("sessionToken")) << "the session stays in the key file";

    // A second folder means a second player with no account on the device, so the refusal of the
    // taken name has to come from the server.
    auto second = game(temp_dir());
    open_overlay(*second, "register");
    fill_in(*second, {{"username", name}, {"password", "other"}, {"password2", "other"}});
    second->tap("go");
    EXPECT_TRUE(message_is(*second, "Registration failed"));
    EXPECT_FALSE(message_line(*second).green);
}

TEST_F(LiveBackend, MismatchedPasswordsSendNothingAndEmptyOnesReachTheService)
{
    auto g = game(temp_dir());
    open_overlay(*g, "register");
    fill_in(*g, {{"username", fresh_name("bob")}, {"password", "one"}, {"password2", "two"}});
    // Reads the log once before the tap, so that the check below is about what the tap itself
    // sends.
    g->log();
    g->tap("go");
    // Checked without waiting, because the mismatch is found in the game and needs no answer.
    EXPECT_EQ(message_line(*g).text, "Passwords must match");
    EXPECT_TRUE(events_of(g->log(), "backend").empty());
    // Two empty fields are equal, so they get past the matching check and the request goes out;
    // the signup event below confirms it.
    fill_in(*g, {{"password", ""}, {"password2", ""}});
    g->tap("go");
    EXPECT_TRUE(message_is(*g, "Registration failed")) << "the service refuses an empty password";
    EXPECT_FALSE(events_of(g->log(), "backend", "signup").empty());
}

TEST_F(LiveBackend, AWrongPasswordIsRefusedInRed)
{
    const std::string name = fresh_name("cat");
    // The account is made in one game and tried from another, whose folder has no session of its
    // own to fall back on.
    auto owner = game(temp_dir());
    register_account(*owner, name, "right-pw");
    auto g = game(temp_dir());
    log_in(*g, name, "wrong-pw", "Invalid Username/Password");
    EXPECT_FALSE(message_line(*g).green);
    EXPECT_FALSE(g->game().stores.user.logged_in());
}

// One account is logged into from three fresh folders, and the progressive value decides which
// side wins. The credits differ on purpose, 10, 20 and 55 locally against 9000 at first in the
// cloud, so that they show whose record was kept. The order matters: each login meets the cloud
// row as the one before left it.
TEST_F(LiveBackend, LogInReconcilesOnTheJackpotInEachOfItsFourCases)
{
    const std::string name = fresh_name("dan");
    auto owner = game(temp_dir());
    const json user = register_account(*owner, name, "pw-dan-1");
    // Writes as the owner, whose session may change the row; another account's may not, as a later
    // test shows.
    auto set_cloud = [&](json fields) {
        bool answered = false;
        owner->game().engine.services().backend->update("Score", user["scoreId"], fields,
                                                        [&](const BackendAnswer&) { answered = true; });
        ASSERT_TRUE(run_until(*owner, [&] { return answered; }, 20));
    };
    auto log_in_with = [&](double progressive, std::int64_t credits) {
        const auto dir = temp_dir();
        write_document(dir, "playerscores.json",
                       {{"progressive", progressive}, {"totalcredits", credits}, {"levelprogress", 0}, {"level", 2}});
        auto g = game(dir);
        log_in(*g, name, "pw-dan-1", "Login successful");
        // The condition never holds, so this is a plain wait up to the limit. The login message
        // can appear before the records have been reconciled.
        run_until(*g, [] { return false; }, 1); // the reconciliation's own calls
        // The game is handed back alive so that its records can be examined, while the cloud row
        // is read through the owner's game.
        return std::make_pair(std::move(g), cloud_score(*owner, user["id"]));
    };

    set_cloud({{"progressive", 300000.0}, {"totalcredits", 9000}, {"levelprogress", 0.5}, {"level", 7}});
    auto [larger_cloud, after_take] = log_in_with(250000, 10);
    EXPECT_EQ(larger_cloud->records()["playerscores"]["totalcredits"], 9000) << "the larger cloud jackpot is taken";
    EXPECT_EQ(larger_cloud->records()["playerscores"]["level"], 7);

    auto [larger_local, after_upload] = log_in_with(400000, 20);
    EXPECT_NEAR(after_upload["progressive"].get<double>(), 400000, 1e-9) << "the larger local jackpot is uploaded";
    EXPECT_EQ(after_upload["totalcredits"], 20);

    // The cloud now holds 400000 with 20 credits from the upload above. The same jackpot with 55
    // credits must leave 20 there and 55 here.
    auto [equal, after_equal] = log_in_with(400000, 55);
    EXPECT_EQ(after_equal["totalcredits"], 20) << "equal jackpots change nothing";
    EXPECT_EQ(equal->records()["playerscores"]["totalcredits"], 55);
}

TEST_F(LiveBackend, SuspendUploadsAndNoOtherAccountCanChangeTheScore)
{
    const std::string first_name = fresh_name("eve"), second_name = fresh_name("fay");
    auto first = game(temp_dir());
    const json user = register_account(*first, first_name, "pw-eve-1");
    // Set straight in the store, so the suspend that follows is what has to carry 4242 to the
    // server.
    first->game().stores.playerscores.totalcredits = 4242;
    first->system("suspend");
    // Each turn of the wait sends a new query, since the upload finishes at a moment the test
    // cannot see.
    EXPECT_TRUE(run_until(*first, [&] { return cloud_score(*first, user["id"])["totalcredits"] == 4242; }, 20));

    auto second = game(temp_dir());
    register_account(*second, second_name, "pw-fay-1");
    bool refused = false, answered = false;
    // The second player's session aims at the first player's row by its id.
    second->game().engine.services().backend->update("Score", user["scoreId"], {{"totalcredits", 1}},
                                                     [&](const BackendAnswer& a) {
                                                         refused = a.is_error;
                                                         answered = true;
                                                     });
    ASSERT_TRUE(run_until(*second, [&] { return answered; }, 20));
    EXPECT_TRUE(refused);
    // The error alone tells only what was answered; reading the row again shows that nothing was
    // written.
    EXPECT_EQ(cloud_score(*first, user["id"])["totalcredits"], 4242);
}

TEST_F(LiveBackend, TheLeaderboardShowsAHundredRowsOrderedByCredits)
{
    auto maker = game(temp_dir());
    BackendClient& backend = *maker->game().engine.services().backend;
    // More rows than the leaderboard shows, so its limit of a hundred is put to work even on an
    // empty database.
    for (int i = 0; i < 150; ++i) {
        bool done = false;
        const std::string name = fresh_name("row");
        backend.signup(name, "pw-row-1", json::object(), [&](const BackendAnswer& a) {
            // A refused signup ends the wait as well, otherwise the loop would stand until the
            // limit.
            if (a.is_error) {
                done = true;
                return;
            }
            // Multiplying by 7919 and wrapping at 150000 scatters the credits: row 0 gets 0, row 1
            // gets 7919, row 18 gets 142542 and row 19 falls back to 461. The order of creation
            // therefore cannot pass for the order by credits. The userId comes from the signup's
            // answer, which is why the row is created inside its callback.
            const json fields = {{"progressive", 200000.0}, {"totalcredits", (i * 7919) % 150000},
                                 {"levelprogress", 0}, {"level", 1 + i % 40}, {"username", name},
                                 {"userId", a.result["objectId"]}};
            backend.create("Score", fields, [&](const BackendAnswer&) { done = true; });
        });
        ASSERT_TRUE(run_until(*maker, [&] { return done; }, 20)) << "row " << i;
    }
    auto viewer = game(temp_dir());
    open_overlay(*viewer, "highscores");
    ASSERT_TRUE(run_until(*viewer, [&] { return viewer->state()["objects"].contains("rank100"); }, 20));
    const json objects = viewer->state()["objects"];
    EXPECT_FALSE(objects.contains("rank101"));
    // Keeps the digits and drops any separators or signs, so that 7,919 compares as the number
    // 7919.
    auto credits_of = [&](int row) {
        std::string digits;
        for (char c : objects["score" + std::to_string(row)]["text"].get<std::string>())
            if (c >= '0' && c <= '9')
                digits += c;
        return std::stoll(digits);
    };
    // Stops at 99 because each row is compared with the next. Equal credits may stand in either
    // order, hence GE.
    for (int row = 1; row < 100; ++row)
        EXPECT_GE(credits_of(row), credits_of(row + 1)) << "row " << row;
}

TEST_F(LiveBackend, ASessionTheServerNoLongerKnowsLogsThePlayerOut)
{
    const auto dir = temp_dir();
    auto g = game(dir);
    register_account(*g, fresh_name("hal"), "pw-hal-1");
    g->tap("close");
    g->advance(300);
    // Replaces the session in the key file under the running game. The upload that a suspend sets
    // off then meets the server's refusal.
    write_document(dir, "keyfile.json", {{"session_token", "r:00000000000000000000000000000000"}});
    g->system("suspend");
    ASSERT_TRUE(run_until(*g, [&] { return g->state()["alert"].is_object(); }, 20));
    EXPECT_EQ(g->state()["alert"]["title"], "Logged Out");
    EXPECT_FALSE(g->game().stores.user.logged_in());
}

TEST_F(LiveBackend, DeletingTheAccountFromTheOptionsRemovesItAndItsScore)
{
    const std::string name = fresh_name("ivy");
    auto g = game(temp_dir());
    const json user = register_account(*g, name, "pw-ivy-1");
    // Makes sure there is a row to lose; without this, the null after the deletion would prove
    // nothing.
    ASSERT_FALSE(cloud_score(*g, user["id"]).is_null());
    g->tap("close");
    g->advance(300);
    g->tap("options");
    g->advance(300);
    g->tap("info");
    g->tap("deleteaccount");
    // Button 2 confirms the deletion, and only then is the account removed.
    g->ok({{"cmd", "alert"}, {"button", 2}});
    ASSERT_TRUE(run_until(*g, [&] { return !g->game().stores.user.logged_in(); }, 20));
    EXPECT_EQ(g->state()["alert"]["title"], "Account Deleted");
    EXPECT_TRUE(cloud_score(*g, user["id"]).is_null());
    g->ok({{"cmd", "alert"}, {"button", 1}});
    g->advance(300);
    EXPECT_EQ(g->state()["objects"]["login"]["visible"], true);
    auto other = game(temp_dir());
    // A deleted name gets the same refusal as a wrong password.
    log_in(*other, name, "pw-ivy-1", "Invalid Username/Password");
}

// The accounts as a player meets them: from the menu's options, registering, logging out
// and in again, then the leaderboard; every screen photographed.
TEST_F(LiveBackend, APlayersAccountThroughTheOptionsAndTheLeaderboard)
{
    auto g = game(temp_dir());
    auto shot = [&](const std::string& name) {
        std::filesystem::create_directories(FG_SHOTS_DIR);
        g->ok({{"cmd", "screenshot"}, {"path", std::string(FG_SHOTS_DIR) + "/" + name + ".png"}});
    };
    const std::string name = fresh_name("gus");
    g->tap("options");
    g->advance(300);
    g->tap("register");
    g->advance(300);
    fill_in(*g, {{"username", name}, {"password", "pw-gus-1"}, {"password2", "pw-gus-1"}});
    g->tap("go");
    ASSERT_TRUE(message_is(*g, "Registration successful"));
    shot("16-register");
    g->tap("close");
    g->advance(300);
    // Opened again after registering, so that the options are seen with the new account's name.
    g->tap("options");
    g->advance(300);
    EXPECT_EQ(g->text("username"), name);
    shot("17-options-logged-in");
    g->tap("logout");
    g->tap("login");
    g->advance(300);
    fill_in(*g, {{"username", name}, {"password", "pw-gus-1"}});
    g->tap("go");
    ASSERT_TRUE(message_is(*g, "Login successful"));
    shot("18-login");
    g->tap("close");
    g->advance(300);
    g->tap("highscores");
    g->advance(300);
    // Waits for a first row, so that the picture does not show a list still loading.
    ASSERT_TRUE(run_until(*g, [&] { return g->state()["objects"].contains("rank1"); }, 20));
    shot("19-highscores");
}

} // namespace
} // namespace fg
