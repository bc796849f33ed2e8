// The HTTP worker in the browser: each request one emscripten_fetch (the browser's own
// XMLHttpRequest), answered on the main thread through the main queue as on the desktop.
// The browser runs the transfers itself, so no thread is needed.
#include "platform/services/parse/http_worker.hpp"

#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>

namespace fg {

struct HttpWorker::Transfer {
    HttpWorker* worker = nullptr;
    Done on_done;
    long timeout_ms = 0;
    double started_ms = 0;
    // The header names and values the fetch reads until it has sent the request.
    std::vector<std::string> header_texts;
    std::vector<const char*> header_pointers;
    std::string body;
    emscripten_fetch_t* fetch = nullptr;
};

namespace {

void split_headers(const std::vector<std::string>& headers, std::vector<std::string>& texts)
{
    for (const auto& header : headers) {
        const auto colon = header.find(':');
        if (colon == std::string::npos)
            continue;
        const auto value = header.find_first_not_of(' ', colon + 1);
        texts.push_back(header.substr(0, colon));
        texts.push_back(value == std::string::npos ? std::string() : header.substr(value));
    }
}

HttpResponse response_of(const emscripten_fetch_t& fetch, double elapsed_ms, long timeout_ms)
{
    HttpResponse response;
    response.status = fetch.status;
    if (fetch.status == 0) {
        // The browser tells no reason for a request that got no answer: refused, blocked
        // by its origin rules, or out of time.
        response.timed_out = timeout_ms > 0 && elapsed_ms >= timeout_ms;
        response.failure = response.timed_out ? "the request timed out" : "no answer from the server";
        return response;
    }
    if (fetch.numBytes > HttpWorker::max_answer_bytes) {
        response.status = 0;
        response.failure = "the answer is too large";
        return response;
    }
    response.body.assign(fetch.data, static_cast<std::size_t>(fetch.numBytes));
    return response;
}

} // namespace

HttpWorker::HttpWorker(MainQueue& queue) : m_queue(queue), m_alive(std::make_shared<char>()) {}

HttpWorker::~HttpWorker()
{
    // Closing a running fetch aborts it; the browser calls none of its callbacks then.
    for (auto& transfer : m_running)
        emscripten_fetch_close(transfer->fetch);
}

void HttpWorker::send(HttpRequest request, Done on_done)
{
    auto transfer = std::make_unique<Transfer>();
    transfer->worker = this;
    transfer->on_done = std::move(on_done);
    transfer->timeout_ms = request.timeout_ms;
    transfer->started_ms = emscripten_get_now();
    transfer->body = std::move(request.body);
    split_headers(request.headers, transfer->header_texts);
    for (const auto& text : transfer->header_texts)
        transfer->header_pointers.push_back(text.c_str());
    transfer->header_pointers.push_back(nullptr);

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strncpy(attr.requestMethod, request.method.c_str(), sizeof(attr.requestMethod) - 1);
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(std::max(0L, request.timeout_ms));
    attr.requestHeaders = transfer->header_pointers.data();
    if (request.method != "GET") {
        attr.requestData = transfer->body.data();
        attr.requestDataSize = transfer->body.size();
    }
    attr.userData = transfer.get();
    attr.onsuccess = settle;
    attr.onerror = settle;
    Transfer* started = transfer.get();
    m_running.push_back(std::move(transfer));
    // The fetch may fail at once and call settle before it returns.
    emscripten_fetch_t* fetch = emscripten_fetch(&attr, request.url.c_str());
    const bool running = std::any_of(m_running.begin(), m_running.end(),
                                     [started](const auto& t) { return t.get() == started; });
    if (running)
        started->fetch = fetch;
}

void HttpWorker::settle(emscripten_fetch_t* fetch)
{
    auto* transfer = static_cast<Transfer*>(fetch->userData);
    HttpWorker& worker = *transfer->worker;
    HttpResponse response =
        response_of(*fetch, emscripten_get_now() - transfer->started_ms, transfer->timeout_ms);
    Done done = std::move(transfer->on_done);
    std::erase_if(worker.m_running, [transfer](const auto& t) { return t.get() == transfer; });
    emscripten_fetch_close(fetch);
    worker.m_queue.post([alive = std::weak_ptr<char>(worker.m_alive), done = std::move(done),
                         response = std::move(response)] {
        if (alive.lock() && done)
            done(response);
    });
}

} // namespace fg
