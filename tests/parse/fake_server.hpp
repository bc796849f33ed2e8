// A tiny HTTP server on 127.0.0.1 for testing the backend client: it keeps every request
// it gets and answers each with the reply set for it (a status and a body, raw bytes, or
// nothing at all), one connection at a time.
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace fg::test {

struct FakeRequest {
    std::string method;
    std::string target; // path and query, as sent
    std::map<std::string, std::string> headers; // names in lower case
    std::string body;

    // Give the name in lower case, as `parse` stores it that way and the lookup is exact. A header
    // that was not sent gives an empty string, just like one sent without a value.
    std::string header(const std::string& name) const
    {
        const auto found = headers.find(name);
        return found == headers.end() ? std::string() : found->second;
    }
};

struct FakeReply {
    int status = 200;
    std::string body = "{}";
    // Sent as it is instead of an HTTP answer.
    std::optional<std::string> raw;
    // Keep the connection open and answer nothing.
    bool hang = false;
    // Wait this long before answering.
    int delay_ms = 0;

    FakeReply() = default;
    // Lets a test write a reply as a braced pair such as {404, "..."}; since this constructor
    // removes the implicit default one, that is declared above as well.
    FakeReply(int status, std::string body) : status(status), body(std::move(body)) {}
    static FakeReply silence()
    {
        FakeReply reply;
        reply.hang = true;
        return reply;
    }
    static FakeReply bytes(std::string raw)
    {
        FakeReply reply;
        reply.raw = std::move(raw);
        return reply;
    }
};

// One background thread accepts and answers connections while the test's thread sets replies and
// reads requests, so the replies, routes and requests are touched only under `m_mutex` once the
// thread runs.
class FakeServer final {
public:
    explicit FakeServer(FakeReply reply = {}) : m_reply(std::move(reply))
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 makes the system choose a free port, which `getsockname` reads back below, so
        // several servers can run at the same time without agreeing on numbers.
        address.sin_port = 0;
        if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(m_listener, 16) != 0)
            throw std::runtime_error("fake server: cannot listen");
        socklen_t length = sizeof address;
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        // Started last, because the thread uses the listening socket at once.
        m_thread = std::thread([this] { serve(); });
    }
    ~FakeServer()
    {
        // The order matters: the thread sees the flag at its next poll, at most about 20 ms later,
        // and the socket may be closed only after the join, as the thread polls it until then.
        m_stop = true;
        m_thread.join();
        ::close(m_listener);
    }
    FakeServer(const FakeServer&) = delete;
    FakeServer& operator=(const FakeServer&) = delete;

    int port() const { return m_port; }
    // The "/parse" is part of the target the server receives, so a prefix given to `route` has to
    // begin with it.
    std::string url() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/parse"; }
    // The reply to every request that no route takes.
    void reply(FakeReply reply)
    {
        std::lock_guard lock(m_mutex);
        m_reply = std::move(reply);
    }
    // The reply to requests of `method` whose target starts with `prefix`; the first
    // route set that fits wins.
    void route(const std::string& method, const std::string& prefix, FakeReply reply)
    {
        std::lock_guard lock(m_mutex);
        m_routes.push_back({method, prefix, std::move(reply)});
    }
    // Returns a copy taken under the lock, since the server thread may append to the list at any
    // moment.
    std::vector<FakeRequest> requests() const
    {
        std::lock_guard lock(m_mutex);
        return m_requests;
    }

    // An address on this machine where nothing listens.
    static std::string closed_url()
    {
        // Binding to port 0 finds a free port, and closing the socket without ever listening on it
        // leaves an address that refuses connections.
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
        ::close(s);
        return "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/parse";
    }

private:
    // `poll` also reports a hang-up or an error, so true means that the next read will not block,
    // not that there is data.
    bool readable(int fd, int ms) const
    {
        pollfd p{fd, POLLIN, 0};
        return ::poll(&p, 1, ms) > 0;
    }

    void serve()
    {
        while (!m_stop) {
            if (!readable(m_listener, 20))
                continue;
            const int client = ::accept(m_listener, nullptr, nullptr);
            if (client < 0)
                continue;
            handle(client);
            ::close(client);
        }
    }

    void handle(int client)
    {
        std::string data;
        std::size_t header_end = std::string::npos;
        std::size_t wanted = 0;
        while (!m_stop) {
            // A request is complete at the end of its headers, plus 4 bytes for the blank line,
            // plus its body. With headers ending at 100 and a body of 13 bytes, reading stops at
            // 117.
            if (header_end != std::string::npos && data.size() >= header_end + 4 + wanted)
                break;
            if (!readable(client, 20))
                continue;
            char buffer[4096];
            const ssize_t n = ::read(client, buffer, sizeof buffer);
            // A client that leaves before its request is complete is dropped, and nothing is
            // recorded for it.
            if (n <= 0)
                return;
            data.append(buffer, static_cast<std::size_t>(n));
            // The search covers all data so far, so a blank line split between two reads is still
            // found. Once it is found, the body length is worked out just once.
            if (header_end == std::string::npos && (header_end = data.find("\r\n\r\n")) != std::string::npos)
                wanted = content_length(data.substr(0, header_end));
        }
        if (m_stop)
            return;
        // The reply is copied while the lock is held, because `reply_for` returns a reference into
        // guarded data. Waiting and sending happen after the lock is released, so a test can read
        // requests or set replies in the meantime.
        FakeReply reply;
        {
            std::lock_guard lock(m_mutex);
            m_requests.push_back(parse(data, header_end));
            reply = reply_for(m_requests.back());
        }
        // Sleeps in steps of 5 ms so that stopping the server cuts a long delay short. The wait is
        // rounded up to whole steps: 12 ms becomes 15.
        for (int waited = 0; waited < reply.delay_ms && !m_stop; waited += 5)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // The request has been recorded by now, so a test can see it arrive although no answer
        // comes. The connection is held until the client closes it or the server stops.
        if (reply.hang) {
            while (!m_stop && !(readable(client, 20) && peer_closed(client))) {
            }
            return;
        }
        // The length counts the bytes of the body, and "Connection: close" tells the client that
        // each connection carries one request. `MSG_NOSIGNAL` turns sending to a client that has
        // gone into an error return, where a signal would end the test program.
        const std::string answer = reply.raw ? *reply.raw
                                             : "HTTP/1.1 " + std::to_string(reply.status) +
                                                   " Answer\r\nContent-Type: application/json\r\nContent-Length: " +
                                                   std::to_string(reply.body.size()) +
                                                   "\r\nConnection: close\r\n\r\n" + reply.body;
        ::send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
    }

    // Call it with `m_mutex` held, and copy the result before releasing it. Searching backwards
    // from position 0 can only match at the start, so this is a prefix test, and an empty prefix
    // fits every target.
    const FakeReply& reply_for(const FakeRequest& request) const
    {
        for (const auto& route : m_routes)
            if (route.method == request.method && request.target.rfind(route.prefix, 0) == 0)
                return route.reply;
        return m_reply;
    }

    static bool peer_closed(int client)
    {
        char byte;
        // Peeking leaves the byte in place; 0 means an orderly close and a negative result an
        // error. It would block on a quiet connection, so it is called only after `readable` has
        // said yes.
        return ::recv(client, &byte, 1, MSG_PEEK) <= 0;
    }

    static std::string lower(std::string text)
    {
        for (char& c : text)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    }

    static std::size_t content_length(const std::string& head)
    {
        const std::string low = lower(head);
        const auto at = low.find("\r\ncontent-length:");
        // 17 is the length of the text searched for, line break and colon included. `stoul` skips
        // the space after it and stops at the next line, so "Content-Length: 13" gives 13; without
        // the header the body counts as empty.
        return at == std::string::npos ? 0 : std::stoul(low.substr(at + 17));
    }

    static FakeRequest parse(const std::string& data, std::size_t header_end)
    {
        FakeRequest request;
        const std::string head = data.substr(0, header_end);
        request.body = data.substr(header_end + 4);
        std::size_t line_end = head.find("\r\n");
        const std::string first = head.substr(0, line_end);
        request.method = first.substr(0, first.find(' '));
        // The target lies between the first and the last space. In "GET /parse HTTP/1.1" these are
        // at 3 and 10, which leaves 10 - 3 - 1 = 6 characters, "/parse".
        request.target = first.substr(first.find(' ') + 1, first.rfind(' ') - first.find(' ') - 1);
        while (line_end != std::string::npos && line_end < head.size()) {
            const std::size_t start = line_end + 2;
            // The last header has no line break after it, as `head` stops before the blank line;
            // the search then finds nothing, the rest is taken whole and the loop ends.
            line_end = head.find("\r\n", start);
            const std::string line = head.substr(start, line_end == std::string::npos ? std::string::npos
                                                                                      : line_end - start);
            const auto colon = line.find(':');
            if (colon == std::string::npos)
                continue;
            std::string value = line.substr(colon + 1);
            value.erase(0, value.find_first_not_of(' '));
            // Only the name is put in lower case; the value keeps its case. A header sent twice
            // keeps the later value.
            request.headers[lower(line.substr(0, colon))] = value;
        }
        return request;
    }

    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    // Mutable so that `requests`, which is const, can lock it.
    mutable std::mutex m_mutex;
    struct Route {
        std::string method;
        std::string prefix;
        FakeReply reply;
    };
    FakeReply m_reply;
    std::vector<Route> m_routes;
    std::vector<FakeRequest> m_requests;
    std::thread m_thread;
};

} // namespace fg::test
