#include "platform/services/sha256.hpp"
#include "platform/services/where_match.hpp"
#include "services_fixture.hpp"

using nlohmann::json;

namespace fg::test {
namespace {

class BackendStandinTest : public ServicesTest {
protected:
    void SetUp() override { make(); }

    // The answer of one call, which arrives at the next frame and not before.
    BackendAnswer await(const std::function<void(BackendClient::Callback)>& call)
    {
        // Empty until the callback runs, which tells "not answered yet" from an answer that is an
        // error. The callback writes to this local by reference, so it has to run before await()
        // returns.
        std::optional<BackendAnswer> answer;
        call([&](const BackendAnswer& a) { answer = a; });
        EXPECT_FALSE(answer) << "answered inside the call";
        loop.advance(17);
        EXPECT_TRUE(answer) << "no answer a frame later";
        // If nothing came, the caller gets an error with code -1, which matches none of the
        // expected codes, instead of a read from an empty optional.
        return answer.value_or(BackendAnswer{true, -1, "none", {}});
    }

    BackendAnswer signup(const std::string& user, const std::string& password, const json& fields = json::object())
    {
        return await([&](auto done) { services.backend->signup(user, password, fields, done); });
    }
    BackendAnswer login(const std::string& user, const std::string& password)
    {
        return await([&](auto done) { services.backend->login(user, password, done); });
    }
    // Without a limit the call passes nullopt on, which is different from asking for zero results.
    BackendAnswer query(const std::string& cls, const json& where, std::optional<int> limit = std::nullopt)
    {
        return await([&](auto done) { services.backend->query(cls, where, limit, done); });
    }
    BackendAnswer create(const std::string& cls, const json& fields)
    {
        return await([&](auto done) { services.backend->create(cls, fields, done); });
    }
    BackendAnswer update(const std::string& cls, const std::string& id, const json& fields)
    {
        return await([&](auto done) { services.backend->update(cls, id, fields, done); });
    }
};

TEST_F(BackendStandinTest, AccountsSignUpOnceAndLogInWithTheirPassword)
{
    const BackendAnswer created = signup("ann", "pa55word");
    ASSERT_FALSE(created.is_error) << created.error;
    const std::string id = created.result.at("objectId");
    EXPECT_FALSE(id.empty());

    // A taken name gives 202, an empty name 200 and an empty password 201. A wrong password and an
    // unknown user share 101, so the code does not tell which of the two was wrong.
    EXPECT_EQ(signup("ann", "other").code, 202);
    EXPECT_EQ(signup("", "pa55word").code, 200);
    EXPECT_EQ(signup("bob", "").code, 201);
    EXPECT_EQ(login("ann", "wrong").code, 101);
    EXPECT_EQ(login("nobody", "pa55word").code, 101);

    // The refused second sign-up used another password; the first one still has to open the
    // account.
    const BackendAnswer in = login("ann", "pa55word");
    ASSERT_FALSE(in.is_error) << in.error;
    EXPECT_EQ(in.result.at("objectId"), id);
    EXPECT_EQ(in.result.at("username"), "ann");
    EXPECT_TRUE(in.result.contains("sessionToken"));
    EXPECT_EQ(in.result.dump().find("pa55word"), std::string::npos);
}

TEST_F(BackendStandinTest, ScoresAreCreatedQueriedAndUpdated)
{
    const json fields = {{"progressive", 1234.5}, {"totalcredits", 800}, {"levelprogress", 0.25}, {"level", 3},
                         {"username", "ann"}, {"userId", "u1"}};
    const BackendAnswer made = create("Score", fields);
    ASSERT_FALSE(made.is_error) << made.error;
    const std::string id = made.result.at("objectId");
    // A second object with another userId, so that the filter below has something to leave out.
    ASSERT_FALSE(create("Score", {{"totalcredits", 50}, {"userId", "u2"}}).is_error);

    const json mine = query("Score", {{"userId", "u1"}}).result.at("results");
    ASSERT_EQ(mine.size(), 1u);
    EXPECT_EQ(mine[0].at("objectId"), id);
    EXPECT_EQ(mine[0].at("level"), 3);

    // Sends two of the six fields; the username check further down shows that the rest stay.
    ASSERT_FALSE(update("Score", id, {{"totalcredits", 20}, {"level", 4}}).is_error);
    const json board = query("Score", {{"totalcredits", {{"$gte", 0}}}}, 100).result.at("results");
    ASSERT_EQ(board.size(), 2u);
    // The updated object still comes first with 20 credits, ahead of the one with 50, so a caller
    // cannot take the results to be sorted from the highest score down.
    EXPECT_EQ(board[0].at("totalcredits"), 20);
    EXPECT_EQ(board[0].at("username"), "ann") << "an update keeps the fields it does not send";
    EXPECT_EQ(query("Score", {{"totalcredits", {{"$gte", 0}}}}, 1).result.at("results").size(), 1u);

    EXPECT_EQ(update("Score", "nosuchid", {{"level", 5}}).code, 101);
    // The id exists, but under Score: ids are looked up within their class. The refused update
    // does not create anything either, as the empty query result after it shows.
    EXPECT_EQ(update("Shares", id, {{"level", 5}}).code, 101);
    EXPECT_EQ(query("Shares", json::object()).result.at("results"), json::array());
}

TEST_F(BackendStandinTest, RefusesWhatTheServiceRefuses)
{
    // One code for each kind of refusal: 102 for an unknown operator or a filter that is not an
    // object, 103 for a class name with a space, 105 for setting objectId, and 107 for fields that
    // are not an object.
    EXPECT_EQ(query("Score", {{"level", {{"$near", 1}}}}).code, 102);
    EXPECT_EQ(query("Score", json::array()).code, 102);
    EXPECT_EQ(create("Bad Class", {{"a", 1}}).code, 103);
    EXPECT_EQ(create("Score", {{"objectId", "mine"}}).code, 105);
    EXPECT_EQ(create("Score", json::array()).code, 107);
}

TEST_F(BackendStandinTest, FailingBackendReportsTheConnection)
{
    // Builds the services again over those from SetUp(), now with the backend set to fail. The
    // error still arrives a frame later, since create() goes through await().
    make({{"standins", {{"fail", {"backend"}}}}});
    const BackendAnswer answer = create("Shares", {{"URL", "https://example.invalid/1/posts/2"}});
    EXPECT_TRUE(answer.is_error);
    EXPECT_EQ(answer.code, 100);
}

TEST_F(BackendStandinTest, LogNamesEveryCallAndNeverThePassword)
{
    const std::string password = "Tr0ub4dor&3";
    signup("ann", password, {{"email", "ann@example.invalid"}});
    signup("eve", password, {{"password", password}}); // refused, and still not logged
    login("ann", password);
    query("Score", {{"userId", "u1"}}, 100);
    // No object m1 was created here, yet the call is expected in the log: what is recorded is the
    // call, whatever its outcome.
    update("Score", "m1", {{"level", 2}});

    const auto events = logged("backend");
    ASSERT_EQ(events.size(), 5u);
    // A plain text search works because the password has no character that JSON would escape.
    EXPECT_EQ(json(log.pending()).dump().find(password), std::string::npos);
    EXPECT_EQ(events[0]["op"], "signup");
    // The user name, a separate argument of signup(), is logged among the fields next to the
    // email.
    EXPECT_EQ(events[0]["fields"], (json{{"email", "ann@example.invalid"}, {"username", "ann"}}));
    EXPECT_EQ(events[2]["op"], "login");
    EXPECT_EQ(events[2]["fields"], (json{{"username", "ann"}}));
    EXPECT_EQ(events[3]["where"], (json{{"userId", "u1"}}));
    EXPECT_EQ(events[3]["limit"], 100);
    EXPECT_EQ(events[4]["objectId"], "m1");
    EXPECT_EQ(events[4]["class"], "Score");
}

struct WhereCase {
    const char* name;
    json where;
    bool matches;
};

class Where : public ::testing::TestWithParam<WhereCase> {};

TEST_P(Where, MatchesAsTheServiceDoes)
{
    const json object = {{"userId", "42"}, {"totalcredits", 500}, {"progressive", 12.5}, {"username", "ann"}};
    // Checked first, so that a filter refused as malformed cannot pass for one that simply does
    // not match.
    ASSERT_EQ(where_error(GetParam().where), std::nullopt);
    EXPECT_EQ(where_matches(object, GetParam().where), GetParam().matches);
}

// Types are not converted: text "42" equals neither the number 42 nor anything $gte 0 can compare.
// A missing field is not zero, so level fails $gte 0 yet satisfies $exists false. Several
// operators on one field must all hold, as 12 < 12.5 < 13 does, and so must several fields: the
// right userId does not make up for the wrong username.
INSTANTIATE_TEST_SUITE_P(
    Cases, Where,
    ::testing::Values(WhereCase{"everything", json::object(), true},
                      WhereCase{"equalText", {{"userId", "42"}}, true},
                      WhereCase{"textIsNotNumber", {{"userId", 42}}, false},
                      WhereCase{"gteEqual", {{"totalcredits", {{"$gte", 500}}}}, true},
                      WhereCase{"gtEqual", {{"totalcredits", {{"$gt", 500}}}}, false},
                      WhereCase{"gteFromZero", {{"totalcredits", {{"$gte", 0}}}}, true},
                      WhereCase{"range", {{"progressive", {{"$gt", 12}, {"$lt", 13}}}}, true},
                      WhereCase{"numberAgainstText", {{"userId", {{"$gte", 0}}}}, false},
                      WhereCase{"missingField", {{"level", {{"$gte", 0}}}}, false},
                      WhereCase{"exists", {{"level", {{"$exists", false}}}}, true},
                      WhereCase{"in", {{"username", {{"$in", {"bob", "ann"}}}}}, true},
                      WhereCase{"notEqual", {{"username", {{"$ne", "ann"}}}}, false},
                      WhereCase{"allMustHold", {{"userId", "42"}, {"username", "bob"}}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Sha256, KnownDigests)
{
    // Empty input still takes one block, made up entirely of padding and length.
    EXPECT_EQ(hex(sha256("")), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(hex(sha256("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // Two blocks: the padding no longer fits in the first.
    EXPECT_EQ(hex(sha256("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
}

} // namespace
} // namespace fg::test
