// What the REST client puts on the wire for each call, and what it keeps out of
// addresses and logs.
#include "platform/core/key_file.hpp"
#include "tests/parse/parse_fixture.hpp"

#include <sys/stat.h>

namespace fg::test {
namespace {

using nlohmann::json;

// Checks the HTTP requests the client sends and follows the session token through its life. A test
// scripts an answer on the fake server before the call that uses it, then inspects the recorded
// requests, the key file or the log. The token arrives in a log-in or sign-up answer, is stored in
// the key file, goes out with writes, and is removed when the server rejects it or the account is
// deleted. The last test leaves the client out and works on the key file directly. This token is
// long and distinctive so that a search of the log cannot match by chance.
const std::string token = "r:5ecre7t0ken5ecre7t0ken5ecre7t0k";

TEST_F(ParseTest, EachCallIsOneRequestWithTheKeysAndAJsonBody)
{
    connect();
    server.reply({200, R"({"objectId":"u1","username":"ann","sessionToken":")" + token + R"("})"});
    // The space and the ampersand would be altered by form or address encoding; the table below
    // expects them unchanged inside the JSON body.
    ASSERT_FALSE(login("ann", "pa55 w&rd").is_error);
    server.reply({201, R"({"objectId":"u2","createdAt":"2024-01-01T00:00:00.000Z","sessionToken":")" + token + R"("})"});
    ASSERT_FALSE(signup("bob", "").is_error);
    server.reply({200, R"({"results":[]})"});
    ASSERT_FALSE(query("Score", {{"totalcredits", {{"$gte", 0}}}}, 100).is_error);
    server.reply({201, R"({"objectId":"s1","createdAt":"2024-01-01T00:00:00.000Z"})"});
    ASSERT_FALSE(create("Shares", {{"URL", "https://www.facebook.com/1/posts/2"}}).is_error);
    server.reply({200, R"({"updatedAt":"2024-01-01T00:00:00.000Z"})"});
    // An id with slashes and dots has to stay one path segment. Left as it is, the path would end
    // in Score/ab/../c, which a server may resolve to Score/c, another object.
    ASSERT_FALSE(update("Score", "ab/../c", {{"level", 3}}).is_error);

    const auto requests = server.requests();
    // The loop below uses the same index for the expected table, so a wrong count has to stop the
    // test here. Five calls must give exactly five requests, with no repeats.
    ASSERT_EQ(requests.size(), 5u);
    const struct {
        const char* method;
        const char* target;
        // A null body means that the request must carry none, as for the GET, whose condition
        // travels percent-encoded in the address: {"totalcredits":{"$gte":0}} starts as
        // %7B%22totalcredits%22%3A.
        json body;
    } expected[] = {
        {"POST", "/parse/login", {{"username", "ann"}, {"password", "pa55 w&rd"}}},
        {"POST", "/parse/users", {{"username", "bob"}, {"password", ""}}},
        {"GET", "/parse/classes/Score?where=%7B%22totalcredits%22%3A%7B%22%24gte%22%3A0%7D%7D&limit=100", nullptr},
        {"POST", "/parse/classes/Shares", {{"URL", "https://www.facebook.com/1/posts/2"}}},
        {"PUT", "/parse/classes/Score/ab%2F..%2Fc", {{"level", 3}}},
    };
    for (std::size_t i = 0; i < requests.size(); ++i) {
        const FakeRequest& r = requests[i];
        SCOPED_TRACE(r.method + " " + r.target);
        EXPECT_EQ(r.method, expected[i].method);
        EXPECT_EQ(r.target, expected[i].target);
        EXPECT_EQ(r.header("x-parse-application-id"), "test-application-id");
        EXPECT_EQ(r.header("x-parse-rest-api-key"), "test-rest-key");
        if (expected[i].body.is_null()) {
            EXPECT_TRUE(r.body.empty());
        } else {
            EXPECT_EQ(r.header("content-type"), "application/json");
            // Comparing parsed values leaves the order of keys and the spacing of the body free.
            EXPECT_EQ(json::parse(r.body), expected[i].body);
        }
    }
    const std::string all = logged();
    // Only the part before the space is searched for, so the password is found even if the log had
    // escaped the rest of it.
    EXPECT_EQ(all.find("pa55"), std::string::npos) << all;
    EXPECT_EQ(all.find(token), std::string::npos) << all;
    EXPECT_NE(all.find(R"("op":"login")"), std::string::npos) << "the calls are logged";
    EXPECT_NE(all.find("backend: update Score answered 200"), std::string::npos) << "so are the answers";
}

TEST_F(ParseTest, TheSessionOfALogInIsKeptPrivatelyAndSentWithWritesOnly)
{
    connect();
    server.reply({200, R"({"objectId":"u1","username":"ann","sessionToken":")" + token + R"("})"});
    const BackendAnswer in = login("ann", "pw");
    ASSERT_FALSE(in.is_error) << in.error;
    EXPECT_FALSE(in.result.contains("sessionToken")) << "callers never see the token";
    EXPECT_EQ(session(), token);
    struct stat info{};
    ASSERT_EQ(::stat(key_file().c_str(), &info), 0);
    // The mask drops the file type bits that stat also reports. What remains must be 0600, read
    // and write for the owner and nothing for group or others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    server.reply({200, R"({"results":[]})"});
    query("Score", {{"userId", "u1"}}, std::nullopt);
    server.reply({201, R"({"objectId":"s1"})"});
    create("Score", {{"level", 1}});
    server.reply({200, R"({"updatedAt":"x"})"});
    update("Score", "s1", {{"level", 2}});
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 4u);
    // The header is compared with an empty string where it must be absent. The log-in had no
    // session to send yet, but the query ran with one stored and still has to go out without it.
    EXPECT_EQ(requests[0].header("x-parse-session-token"), "") << "log-in";
    EXPECT_EQ(requests[1].header("x-parse-session-token"), "") << "query";
    EXPECT_EQ(requests[2].header("x-parse-session-token"), token) << "create";
    EXPECT_EQ(requests[3].header("x-parse-session-token"), token) << "update";
}

TEST_F(ParseTest, AnInvalidSessionIsDroppedAndANewLogInReplacesIt)
{
    connect();
    int ended = 0;
    client->on_session_ended([&] { ++ended; });
    // This session is deliberately a different one from the later r:new, so the test can tell a
    // replaced token from one that was left over.
    server.reply({200, R"({"objectId":"u1","username":"ann","sessionToken":"r:old"})"});
    login("ann", "pw");
    ASSERT_EQ(session(), "r:old");

    // Code 209 in the body marks the session itself as invalid. The update then does two things
    // besides failing: it clears the stored token and calls the listener.
    server.reply({400, R"({"code":209,"error":"Invalid session token"})"});
    const BackendAnswer refused = update("Score", "s1", {{"level", 2}});
    EXPECT_TRUE(refused.is_error);
    EXPECT_EQ(refused.code, 209);
    EXPECT_EQ(session(), std::nullopt);
    EXPECT_EQ(ended, 1) << "the listener hears of it";
    server.reply({200, R"({"updatedAt":"x"})"});
    update("Score", "s1", {{"level", 2}});
    // With the token gone, the same write is sent without a session instead of repeating the
    // rejected one.
    EXPECT_EQ(server.requests().back().header("x-parse-session-token"), "");
    // This write succeeded and there was no session left to lose, so the listener is not called a
    // second time.
    EXPECT_EQ(ended, 1);

    server.reply({201, R"({"objectId":"u2","sessionToken":"r:new"})"});
    signup("bob", "pw");
    EXPECT_EQ(session(), "r:new");
    // A log-in answered without a session leaves none of the earlier account behind.
    server.reply({200, R"({"objectId":"u3","username":"cy"})"});
    // The r:new session of bob is still stored at this point. Keeping it would send cy's later
    // writes under bob's account.
    login("cy", "pw");
    EXPECT_EQ(session(), std::nullopt);
}

TEST_F(ParseTest, DeletingTheAccountCallsItsCloudFunctionWithTheSessionAndEndsTheSession)
{
    connect();
    // A route answers both log-ins of this test, while reply supplies the answer for the single
    // call that follows it.
    server.route("POST", "/parse/login", {200, R"({"objectId":"u1","username":"ann","sessionToken":")" + token + R"("})"});
    login("ann", "pw");
    server.reply({200, R"({"result":{"deleted":true}})"});
    const BackendAnswer deleted = await([&](auto done) { client->delete_account(done); });
    EXPECT_FALSE(deleted.is_error) << deleted.error;
    const auto request = server.requests().back();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, "/parse/functions/deleteAccount");
    EXPECT_EQ(request.header("x-parse-session-token"), token);
    EXPECT_EQ(session(), std::nullopt) << "the session went with the account";

    login("ann", "pw");
    server.reply({200, R"({"result":{}})"});
    // Status 200 is not enough: without "deleted":true in the result the deletion counts as
    // failed, so a player is not told that an account is gone when the server never said so.
    EXPECT_TRUE(await([&](auto done) { client->delete_account(done); }).is_error) << "an answer that says nothing";
}

TEST_F(ParseTest, TheSessionSharesTheKeyFileWithoutDisturbingItsOtherKeys)
{
    // Two objects work on one file here. Each must respect what the other wrote since its own last
    // access; a writer that saved an old copy would lose the other's key.
    KeyFile keys(key_file());
    keys.set("device_token", "abc");
    SessionToken stored(key_file());
    stored.keep("r:1");
    EXPECT_EQ(keys.get("device_token"), "abc");
    // Another key written by the key file's own writer leaves the file open to others;
    // looking the session up closes it again.
    keys.set("device_token", "abd");
    EXPECT_EQ(stored.get(), "r:1");
    struct stat info{};
    ASSERT_EQ(::stat(key_file().c_str(), &info), 0);
    // The permissions are checked after a lookup, not after a write of the token, because the
    // lookup is what has to restore them.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    stored.forget();
    // Forgetting removes the session alone; the file and the newer device token "abd" stay.
    EXPECT_EQ(keys.get("device_token"), "abd");
    EXPECT_EQ(stored.get(), std::nullopt);
}

} // namespace
} // namespace fg::test
