/*
 * Runs HTTP transfers on one worker thread and brings their answers back through the main queue.
 * send puts a Transfer in m_waiting and wakes the thread; run moves it into libcurl's multi handle
 * and m_running, drives it, and passes it to finish once it is done. m_mutex guards only m_waiting
 * and m_stopping, the state both threads touch. The multi handle must outlive the thread, so the
 * destructor joins before it cleans up.
 */
#include "platform/services/parse/http_worker.hpp"

#include "platform/services/parse/curl_library.hpp"

#include <algorithm>

namespace fg {

// One request from hand-over to answer. It lives behind a unique_ptr because libcurl holds its
// address and that of its error buffer: moving it between the containers moves only the pointer.
struct HttpWorker::Transfer {
    HttpRequest request;
    Done on_done;
    const CurlLibrary* curl = nullptr;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    HttpResponse response;
    bool too_large = false;
    char error[CURL_ERROR_SIZE] = {};

    ~Transfer()
    {
        // The easy handle goes first because it still refers to the header list. It must already
        // be out of the multi handle by then.
        if (easy)
            curl->easy_cleanup(easy);
        if (headers)
            curl->slist_free_all(headers);
    }
};

std::size_t HttpWorker::keep_answer(char* data, std::size_t size, std::size_t count, void* user)
{
    auto& transfer = *static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    // A body of exactly 4194304 bytes passes. With 4190000 bytes held, a chunk of 16384 would make
    // 4206384, so it is refused whole and the flag lets finish name the reason.
    if (transfer.response.body.size() + bytes > max_answer_bytes) {
        transfer.too_large = true;
        return 0; // ends the transfer with a write error
    }
    transfer.response.body.append(data, bytes);
    return bytes;
}

HttpWorker::HttpWorker(MainQueue& queue) : m_queue(queue), m_alive(std::make_shared<char>()) {}

HttpWorker::~HttpWorker()
{
    // No multi handle means that no thread was started, so there is nothing to stop or join.
    if (!m_multi)
        return;
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    // Without the wake-up the thread could sleep in its poll for up to a second before it sees the
    // flag, and the join would wait as long.
    m_curl->multi_wakeup(static_cast<CURLM*>(m_multi));
    m_thread.join();
    m_curl->multi_cleanup(static_cast<CURLM*>(m_multi));
}

bool HttpWorker::start()
{
    if (m_multi)
        return true;
    // A failed start is final for this worker: the reason stays and later requests are answered
    // with it.
    if (!m_curl_missing.empty())
        return false;
    m_curl = curl_library(m_curl_missing);
    if (m_curl)
        m_multi = m_curl->multi_init();
    if (!m_multi) {
        if (m_curl_missing.empty())
            m_curl_missing = "the HTTP library did not start";
        return false;
    }
    // Started last, since run uses m_curl and m_multi from its first lines.
    m_thread = std::thread([this] { run(); });
    return true;
}

void HttpWorker::send(HttpRequest request, Done on_done)
{
    if (!start()) {
        // Even this failure goes through the queue, so on_done does not run inside send.
        HttpResponse response;
        response.failure = m_curl_missing;
        answer(std::move(on_done), std::move(response));
        return;
    }
    auto transfer = std::make_unique<Transfer>();
    transfer->request = std::move(request);
    transfer->on_done = std::move(on_done);
    transfer->curl = m_curl;
    {
        std::lock_guard lock(m_mutex);
        m_waiting.push_back(std::move(transfer));
    }
    // Sent after the push, so the woken thread finds the request. libcurl remembers a wake-up that
    // comes before the poll begins, and that poll then returns at once.
    m_curl->multi_wakeup(static_cast<CURLM*>(m_multi));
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
        m_curl->multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* message = m_curl->multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE)
                continue;
            // libcurl reports a finished transfer by its easy handle, so the owner is looked up by
            // that pointer.
            const auto found = std::find_if(m_running.begin(), m_running.end(),
                                            [&](const auto& t) { return t->easy == message->easy_handle; });
            if (found == m_running.end())
                continue;
            std::unique_ptr<Transfer> transfer = std::move(*found);
            m_running.erase(found);
            m_curl->multi_remove_handle(multi, transfer->easy);
            finish(*transfer, message->data.result);
        }
        // Sleeps until there is socket activity, a wake-up or a libcurl timeout, at most 1000 ms.
        m_curl->multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    // Handles must leave the multi handle before their transfers are destroyed. These transfers
    // get no answer.
    for (auto& transfer : m_running)
        m_curl->multi_remove_handle(multi, transfer->easy);
    m_running.clear();
}

void HttpWorker::start_waiting()
{
    std::deque<std::unique_ptr<Transfer>> waiting;
    {
        std::lock_guard lock(m_mutex);
        // The swap empties the shared queue in one short step, so send is not held up while the
        // handles are set up.
        waiting.swap(m_waiting);
    }
    for (auto& transfer : waiting) {
        CURL* easy = m_curl->easy_init();
        transfer->easy = easy;
        const HttpRequest& r = transfer->request;
        for (const auto& header : r.headers)
            transfer->headers = m_curl->slist_append(transfer->headers, header.c_str());
        // No "100-continue" round trip before a body.
        transfer->headers = m_curl->slist_append(transfer->headers, "Expect:");
        m_curl->easy_setopt(easy, CURLOPT_URL, r.url.c_str());
        m_curl->easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        // A redirect is not followed: a 302 reaches the caller as status 302.
        m_curl->easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
        // Keeps libcurl from using signals for its timeouts, which would be unsound with several
        // threads.
        m_curl->easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        m_curl->easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, r.connect_timeout_ms);
        m_curl->easy_setopt(easy, CURLOPT_TIMEOUT_MS, r.timeout_ms);
        m_curl->easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        // The value 2 makes libcurl check that the certificate names the host asked for.
        m_curl->easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        m_curl->easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
        m_curl->easy_setopt(easy, CURLOPT_USERAGENT, "Fennigold");
        m_curl->easy_setopt(easy, CURLOPT_WRITEFUNCTION, keep_answer);
        m_curl->easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
        m_curl->easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->error);
        if (r.method == "GET") {
            m_curl->easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        } else {
            // The body options below turn the request into a POST; for a PUT this replaces only
            // the verb and the body is sent in the same way.
            if (r.method != "POST")
                m_curl->easy_setopt(easy, CURLOPT_CUSTOMREQUEST, r.method.c_str());
            // The size must come before the copy, which takes that many bytes. Without it libcurl
            // would stop at the first zero byte.
            m_curl->easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
            m_curl->easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, r.body.c_str());
        }
        m_curl->multi_add_handle(static_cast<CURLM*>(m_multi), easy);
        m_running.push_back(std::move(transfer));
    }
}

void HttpWorker::finish(Transfer& transfer, int result)
{
    HttpResponse response = std::move(transfer.response);
    // CURLE_OK means that an HTTP answer came, whatever its status: a 404 gives status 404 and an
    // empty failure.
    if (result == CURLE_OK) {
        m_curl->easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &response.status);
    } else {
        // Part of a body may have arrived before the failure; it is dropped so that nobody reads
        // it as an answer.
        response.status = 0;
        response.body.clear();
        response.timed_out = result == CURLE_OPERATION_TIMEDOUT;
        // The size limit is tested first because libcurl itself would report just a write error.
        // Its detailed text comes next, then the general one for the code.
        response.failure = transfer.too_large ? std::string("the answer is too large")
                           : transfer.error[0] ? std::string(transfer.error)
                                               : std::string(m_curl->easy_strerror(static_cast<CURLcode>(result)));
    }
    answer(std::move(transfer.on_done), std::move(response));
}

void HttpWorker::answer(Done on_done, HttpResponse response)
{
    // The closure holds only a weak pointer to m_alive, which expires with the worker, so an
    // answer still queued by then is dropped.
    m_queue.post([alive = std::weak_ptr<char>(m_alive), done = std::move(on_done), response = std::move(response)] {
        if (alive.lock() && done)
            done(response);
    });
}

} // namespace fg
