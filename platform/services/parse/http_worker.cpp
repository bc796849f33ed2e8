#include "platform/services/parse/http_worker.hpp"

#include <curl/curl.h>

#include <algorithm>

namespace fg {

struct HttpWorker::Transfer {
    HttpRequest request;
    Done on_done;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    HttpResponse response;
    bool too_large = false;
    char error[CURL_ERROR_SIZE] = {};

    ~Transfer()
    {
        if (easy)
            curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
    }
};

namespace {

void global_init()
{
    static const bool done = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
    (void)done;
}

} // namespace

std::size_t HttpWorker::keep_answer(char* data, std::size_t size, std::size_t count, void* user)
{
    auto& transfer = *static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    if (transfer.response.body.size() + bytes > max_answer_bytes) {
        transfer.too_large = true;
        return 0; // ends the transfer with a write error
    }
    transfer.response.body.append(data, bytes);
    return bytes;
}

HttpWorker::HttpWorker(MainQueue& queue) : m_queue(queue), m_alive(std::make_shared<char>())
{
    global_init();
    m_multi = curl_multi_init();
    m_thread = std::thread([this] { run(); });
}

HttpWorker::~HttpWorker()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    curl_multi_wakeup(static_cast<CURLM*>(m_multi));
    m_thread.join();
    curl_multi_cleanup(static_cast<CURLM*>(m_multi));
}

void HttpWorker::send(HttpRequest request, Done on_done)
{
    auto transfer = std::make_unique<Transfer>();
    transfer->request = std::move(request);
    transfer->on_done = std::move(on_done);
    {
        std::lock_guard lock(m_mutex);
        m_waiting.push_back(std::move(transfer));
    }
    curl_multi_wakeup(static_cast<CURLM*>(m_multi));
}

void HttpWorker::run()
{
    auto* multi = static_cast<CURLM*>(m_multi);
    for (;;) {
        {
            std::lock_guard lock(m_mutex);
            if (m_stopping)
                break;
        }
        start_waiting();
        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE)
                continue;
            const auto found = std::find_if(m_running.begin(), m_running.end(),
                                            [&](const auto& t) { return t->easy == message->easy_handle; });
            if (found == m_running.end())
                continue;
            std::unique_ptr<Transfer> transfer = std::move(*found);
            m_running.erase(found);
            curl_multi_remove_handle(multi, transfer->easy);
            finish(*transfer, message->data.result);
        }
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    for (auto& transfer : m_running)
        curl_multi_remove_handle(multi, transfer->easy);
    m_running.clear();
}

void HttpWorker::start_waiting()
{
    std::deque<std::unique_ptr<Transfer>> waiting;
    {
        std::lock_guard lock(m_mutex);
        waiting.swap(m_waiting);
    }
    for (auto& transfer : waiting) {
        CURL* easy = curl_easy_init();
        transfer->easy = easy;
        const HttpRequest& r = transfer->request;
        for (const auto& header : r.headers)
            transfer->headers = curl_slist_append(transfer->headers, header.c_str());
        // No "100-continue" round trip before a body.
        transfer->headers = curl_slist_append(transfer->headers, "Expect:");
        curl_easy_setopt(easy, CURLOPT_URL, r.url.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, r.connect_timeout_ms);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, r.timeout_ms);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
        curl_easy_setopt(easy, CURLOPT_USERAGENT, "Fennigold");
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, keep_answer);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->error);
        if (r.method == "GET") {
            curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        } else {
            if (r.method != "POST")
                curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, r.method.c_str());
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
            curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, r.body.c_str());
        }
        curl_multi_add_handle(static_cast<CURLM*>(m_multi), easy);
        m_running.push_back(std::move(transfer));
    }
}

void HttpWorker::finish(Transfer& transfer, int result)
{
    HttpResponse response = std::move(transfer.response);
    if (result == CURLE_OK) {
        curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &response.status);
    } else {
        response.status = 0;
        response.body.clear();
        response.timed_out = result == CURLE_OPERATION_TIMEDOUT;
        response.failure = transfer.too_large ? std::string("the answer is too large")
                           : transfer.error[0] ? std::string(transfer.error)
                                               : std::string(curl_easy_strerror(static_cast<CURLcode>(result)));
    }
    m_queue.post([alive = std::weak_ptr<char>(m_alive), done = std::move(transfer.on_done),
                  response = std::move(response)] {
        if (alive.lock() && done)
            done(response);
    });
}

} // namespace fg
