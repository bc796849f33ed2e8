// Every way an answer can fail reads as an error, arrives later on the main thread, and
// leaves the client usable.
#include "tests/parse/parse_fixture.hpp"

namespace fg::test {
namespace {

using nlohmann::json;

TEST_F(ParseTest, ErrorFormsGarbageAndIncompleteAnswersAreErrors)
{
    // An error given in the body wins over the HTTP status, so code 141 is a failure even with
    // status 200. Without a code, a JSON body with a failure status gives code 1, with its message
    // if it has one and the status otherwise. A body that is not JSON gives 107 under status 200
    // but 100 under 502, where the service itself was not reached.
    const struct {
        const char* what;
        FakeReply reply;
        ParseCall call;
        int code;
        const char* error;
    } cases[] = {
        {"code and error", {404, R"({"code":101,"error":"Invalid username/password."})"}, ParseCall::login, 101,
         "Invalid username/password."},
        {"code and error with a success status", {200, R"({"code":141,"error":"no"})"}, ParseCall::update, 141, "no"},
        {"server failure", {500, R"({"message":"Internal server error."})"}, ParseCall::create, 1,
         "Internal server error."},
        {"not JSON", {200, "<html>hello</html>"}, ParseCall::query, 107, "The answer is not JSON."},
        {"a proxy's page", {502, "<html>Bad Gateway</html>"}, ParseCall::update, 100, "The service answered HTTP 502."},
        {"other failure status", {403, R"({"unauthorized":true})"}, ParseCall::query, 1, "The service answered HTTP 403."},
        {"log-in without its user", {200, R"({"objectId":"u1"})"}, ParseCall::login, 107,
         "The answer lacks what the call needs."},
        {"query without results", {200, R"({"results":{"a":1}})"}, ParseCall::query, 107,
         "The answer lacks what the call needs."},
        {"creation without an id", {201, R"({"objectId":7})"}, ParseCall::create, 107,
         "The answer lacks what the call needs."},
        {"a bare number", {200, "42"}, ParseCall::update, 107, "The answer lacks what the call needs."},
        {"not HTTP at all", FakeReply::bytes("\x01\x02garbage\r\n\r\n"), ParseCall::query, 100,
         "The connection failed."},
    };
    // All cases share this one client, so each of them also shows that the failure before it did
    // no lasting harm.
    connect();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server.reply(c.reply);
        BackendAnswer answer;
        switch (c.call) {
        case ParseCall::login: answer = login("ann", "pw"); break;
        case ParseCall::query: answer = query("Score", json::object(), 100); break;
        case ParseCall::create: answer = create("Score", {{"level", 1}}); break;
        default: answer = update("Score", "s1", {{"level", 1}}); break;
        }
        EXPECT_TRUE(answer.is_error);
        EXPECT_EQ(answer.code, c.code);
        EXPECT_EQ(answer.error, c.error);
    }
}

TEST_F(ParseTest, AQueryKeepsOnlyTheObjectsOfItsResults)
{
    connect();
    // The number and the string between the two objects must be left out without making the whole
    // answer an error, and the objects must keep their order.
    server.reply({200, R"({"results":[{"objectId":"a"},7,"x",{"objectId":"b"}]})"});
    const BackendAnswer answer = query("Score", json::object(), 100);
    ASSERT_FALSE(answer.is_error);
    EXPECT_EQ(answer.result["results"], json::parse(R"([{"objectId":"a"},{"objectId":"b"}])"));
}

TEST_F(ParseTest, AServerThatNeverAnswersTimesOutAndAClosedPortFailsAtOnce)
{
    server.reply(FakeReply::silence());
    auto settings = settings_for(server.url());
    // Short enough to keep the test quick; the limit of three seconds below is loose for slow
    // machines, yet shows that the request does end by itself.
    settings.request_timeout_ms = 300;
    connect(settings);
    const auto start = std::chrono::steady_clock::now();
    const BackendAnswer slow = update("Score", "s1", {{"level", 1}});
    EXPECT_TRUE(slow.is_error);
    EXPECT_EQ(slow.code, 124);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));

    // A refused connection is reported as code 100, unlike the 124 of a timeout, so the two can be
    // told apart.
    connect(settings_for(FakeServer::closed_url()));
    const BackendAnswer down = login("ann", "pw");
    EXPECT_TRUE(down.is_error);
    EXPECT_EQ(down.code, 100);
    // The closing quote belongs to the search: it is how the password would end in a logged JSON
    // body, and the two letters alone could occur in other text.
    EXPECT_EQ(logged().find("pw\""), std::string::npos);
}

TEST_F(ParseTest, DestroyingTheClientAbandonsARequestInFlightWithoutWaitingOrAnswering)
{
    server.reply(FakeReply::silence());
    connect();
    bool answered = false;
    // Calls the client directly, because the fixture's own `update` returns the answer and so
    // would wait for one that does not come here.
    client->update("Score", "s1", {{"level", 1}}, [&](const BackendAnswer&) { answered = true; });
    // Waits until the server has recorded the request, so that the client is destroyed while it is
    // truly in flight and not before it was sent.
    while (server.requests().empty())
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    const auto start = std::chrono::steady_clock::now();
    client.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
    // Answers are delivered through this queue, so running it after the client is gone would bring
    // out one that had been left behind.
    queue.run_pending();
    EXPECT_FALSE(answered);
}

TEST_F(ParseTest, AddressesThatWouldExposePasswordsAreRefusedWithoutARequest)
{
    const struct {
        const char* url;
        bool allowed;
    } cases[] = {
        {"https://backend.example/parse", true},   {"http://127.0.0.1:1337/parse", true},
        {"http://localhost:1337/parse", true},     {"http://[::1]:1337/parse", true},
        {"http://backend.example/parse", false},   {"http://127.0.0.1.example/parse", false},
        {"ftp://backend.example/parse", false},    {"https://back end/parse", false},
    };
    // Plain http is accepted only for this machine itself, and the whole host name counts:
    // "127.0.0.1.example" merely begins like the loopback address and is refused. An empty
    // `address_problem` means that the address may be used.
    for (const auto& c : cases) {
        ParseSettings settings = settings_for(c.url);
        EXPECT_EQ(!settings.address_problem(), c.allowed) << c.url;
    }
    // The refusal must also hold in a client that was given such an address: the log-in is
    // answered with an ordinary connection error, and the reason goes to the log.
    connect(settings_for("http://backend.example/parse"));
    const BackendAnswer refused = login("ann", "pw");
    EXPECT_TRUE(refused.is_error);
    EXPECT_EQ(refused.code, 100);
    EXPECT_NE(logged().find("must use https"), std::string::npos);
}

TEST_F(ParseTest, TheClientIsChosenOnlyWhenEnabledWithAnAddress)
{
    // Both conditions are needed, and an absent "enabled" counts as false; an empty address is
    // treated like none at all.
    const struct {
        json backend;
        bool chosen;
    } cases[] = {
        {{{"url", "http://127.0.0.1:1/parse"}, {"enabled", true}}, true},
        {{{"url", "http://127.0.0.1:1/parse"}, {"enabled", false}}, false},
        {{{"url", "http://127.0.0.1:1/parse"}}, false},
        {{{"url", ""}, {"enabled", true}}, false},
        {{{"enabled", true}}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseSettings::from({{"backend", c.backend}}).has_value(), c.chosen) << c.backend.dump();
    // The slash at the end of the address is dropped. The request timeout is taken from the
    // settings, while the connect timeout, which is not given, keeps its default of 5000 ms.
    const auto parse = ParseSettings::from(
        {{"backend", {{"url", "https://b.example/parse/"}, {"enabled", true}, {"requestTimeoutMs", 250}}}});
    ASSERT_TRUE(parse);
    EXPECT_EQ(parse->url, "https://b.example/parse");
    EXPECT_EQ(parse->request_timeout_ms, 250);
    EXPECT_EQ(parse->connect_timeout_ms, 5000);
}

} // namespace
} // namespace fg::test
