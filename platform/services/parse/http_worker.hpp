// HTTP requests on a worker thread of their own (libcurl's multi interface, loaded and the
// thread started on the first request), each
// answered on the main thread through the main queue; in the browser, its own requests. Nothing here waits on the main
// thread: sending only hands the request over. Destroying the worker stops it at once,
// abandons the transfers still running and drops their answers.
#pragma once
#include "platform/core/main_queue.hpp"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#ifdef __EMSCRIPTEN__
struct emscripten_fetch_t;
#endif

namespace fg {

struct CurlLibrary;

struct HttpRequest {
    std::string method = "GET"; // "GET", "POST" or "PUT"
    std::string url;
    std::vector<std::string> headers; // "Name: value"
    std::string body;
    long connect_timeout_ms = 5000;
    long timeout_ms = 15000;
};

struct HttpResponse {
    long status = 0; // 0 when no HTTP answer came
    std::string body;
    // Why no usable answer came (refused, timed out, too large...); empty otherwise.
    std::string failure;
    bool timed_out = false;
};

class HttpWorker final {
public:
    using Done = std::function<void(const HttpResponse&)>;
    // An answer larger than this is not read to its end: no answer of the game's calls
    // comes near it, and a broken server must not fill the memory.
    static constexpr std::size_t max_answer_bytes = 4 * 1024 * 1024;

    explicit HttpWorker(MainQueue& queue);
    ~HttpWorker();
    HttpWorker(const HttpWorker&) = delete;
    HttpWorker& operator=(const HttpWorker&) = delete;

    // `on_done` runs on the main thread, once, unless the worker is gone by then.
    void send(HttpRequest request, Done on_done);

private:
    struct Transfer;
#ifdef __EMSCRIPTEN__
    // The browser's own requests (platform/web/fetch_http_worker.cpp): no thread.
    static void settle(emscripten_fetch_t* fetch);
    MainQueue& m_queue;
    std::shared_ptr<char> m_alive;
    std::vector<std::unique_ptr<Transfer>> m_running;
#else
    static std::size_t keep_answer(char* data, std::size_t size, std::size_t count, void* transfer);
    // Loads libcurl and starts the thread on the first request; false when it cannot.
    bool start();
    void run();
    void start_waiting();
    void finish(Transfer& transfer, int result);
    void answer(Done on_done, HttpResponse response);

    MainQueue& m_queue;
    std::shared_ptr<char> m_alive;
    const CurlLibrary* m_curl = nullptr;
    std::string m_curl_missing; // why libcurl cannot be used, once that is known
    void* m_multi = nullptr; // CURLM, touched by the worker thread but for wake-ups
    std::mutex m_mutex;
    std::deque<std::unique_ptr<Transfer>> m_waiting;
    bool m_stopping = false;
    std::vector<std::unique_ptr<Transfer>> m_running; // worker thread only
    std::thread m_thread;
#endif
};

} // namespace fg
