// A Parse client pointed at a fake server, with the main queue it answers through and a
// key file of its own.
#pragma once
#include "platform/core/main_queue.hpp"
#include "platform/core/outward_log.hpp"
#include "platform/services/parse/parse_client.hpp"
#include "tests/parse/fake_server.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

namespace fg::test {

// Drives a ParseClient against a fake server and turns its callback answers into plain return
// values. A test calls connect first, since client is null until then, and then makes its calls
// through login, query and the other helpers. Those hand the client call to await, which runs the
// main queue until the answer arrives. The session travels through a key file in a directory made
// for the one test, and session() opens that file anew, so it reports what is stored rather than
// what the client remembers.
class ParseTest : public ::testing::Test {
protected:
    ParseTest()
    {
        // mkdtemp overwrites the six X's in place, so it needs a writable buffer of our own; dir
        // copies the finished name before pattern goes out of scope.
        std::string pattern = (std::filesystem::temp_directory_path() / "fg-parse-XXXXXX").string();
        dir = ::mkdtemp(pattern.data());
    }
    ~ParseTest() override
    {
        // The client works on a key file inside dir, so it ends before the directory is removed.
        client.reset();
        std::filesystem::remove_all(dir);
    }

    static ParseSettings settings_for(const std::string& url)
    {
        ParseSettings settings;
        settings.url = url;
        settings.application_id = "test-application-id";
        settings.rest_api_key = "test-rest-key";
        // The two limits add up to 5 s, half of what await allows, so that a timeout in the client
        // can arrive as an answer before await gives up.
        settings.connect_timeout_ms = 2000;
        settings.request_timeout_ms = 3000;
        return settings;
    }

    ParseClient& connect(ParseSettings settings)
    {
        // The token store is built on the same path at every connect, so a second client in one
        // test starts from the session the first one left on disk.
        client = std::make_unique<ParseClient>(queue, log, std::move(settings), SessionToken(key_file()));
        return *client;
    }
    ParseClient& connect() { return connect(settings_for(server.url())); }

    std::string key_file() const { return (dir / "keyfile.json").string(); }
    std::optional<std::string> session() const { return SessionToken(key_file()).get(); }

    // The answer of one call, pumping the main queue as the event loop would.
    BackendAnswer await(const std::function<void(BackendClient::Callback)>& call)
    {
        std::optional<BackendAnswer> answer;
        call([&](const BackendAnswer& a) { answer = a; });
        // An answer must come through the queue, after the call has returned; callers of the
        // client may rely on not being called back in the middle of their own call.
        EXPECT_FALSE(answer) << "answered inside the call";
        // The steady clock keeps the limit at ten seconds even if the system time is changed
        // meanwhile.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!answer && std::chrono::steady_clock::now() < deadline) {
            queue.run_pending();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_TRUE(answer) << "no answer";
        // With no answer the caller gets an error with code -1, so the test fails on its own
        // checks instead of reading an empty optional.
        return answer.value_or(BackendAnswer{true, -1, "no answer", {}});
    }

    BackendAnswer login(const std::string& user, const std::string& password)
    {
        return await([&](auto done) { client->login(user, password, done); });
    }
    BackendAnswer signup(const std::string& user, const std::string& password)
    {
        return await([&](auto done) { client->signup(user, password, nlohmann::json::object(), done); });
    }
    BackendAnswer query(const std::string& cls, const nlohmann::json& where, std::optional<int> limit)
    {
        return await([&](auto done) { client->query(cls, where, limit, done); });
    }
    BackendAnswer create(const std::string& cls, const nlohmann::json& fields)
    {
        return await([&](auto done) { client->create(cls, fields, done); });
    }
    BackendAnswer update(const std::string& cls, const std::string& id, const nlohmann::json& fields)
    {
        return await([&](auto done) { client->update(cls, id, fields, done); });
    }

    // Everything logged so far, as text.
    std::string logged() const
    {
        std::string all;
        for (const auto& event : log.pending())
            all += event.dump() + "\n";
        return all;
    }

    std::filesystem::path dir;
    FakeServer server;
    MainQueue queue;
    OutwardLog log;
    // Declared after queue and log, which it is built from, so members are destroyed in an order
    // that lets both outlive it.
    std::unique_ptr<ParseClient> client;
};

} // namespace fg::test
