#include "platform/sdl/paint_workers.hpp"

#include <algorithm>
#include <cstdlib>
#include <system_error>

namespace fg {

namespace {
constexpr int thread_cap = 8; // more threads gain little on a frame of 1136 × 640
}

PaintWorkers::PaintWorkers(int threads) : m_threads(std::max(1, threads)) {}

void PaintWorkers::start()
{
    try {
        for (int i = 1; i < m_threads; ++i)
            m_workers.emplace_back([this] { work(); });
    } catch (const std::system_error&) {
        // A thread the system refuses leaves its share to the others, the caller's included.
    }
}

PaintWorkers::~PaintWorkers()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    for (std::thread& t : m_workers)
        t.join();
}

int PaintWorkers::preferred_threads()
{
#ifdef __EMSCRIPTEN__
    return 1;
#else
    if (const char* forced = std::getenv("FG_PAINT_THREADS")) {
        const int n = std::atoi(forced);
        if (n >= 1)
            return std::min(n, 64);
    }
    return std::clamp(int(std::thread::hardware_concurrency()), 1, thread_cap);
#endif
}

void PaintWorkers::run(int count, const std::function<void(int)>& task)
{
    if (m_threads == 1 || count <= 1) {
        for (int i = 0; i < count; ++i)
            task(i);
        return;
    }
    if (m_workers.empty())
        start();
    {
        std::lock_guard lock(m_mutex);
        m_task = &task;
        m_count = count;
        m_next = 0;
        m_running = int(m_workers.size());
        ++m_round;
    }
    m_wake.notify_all();
    take_tasks();
    std::unique_lock lock(m_mutex);
    m_done.wait(lock, [this] { return m_running == 0; });
    m_task = nullptr;
}

void PaintWorkers::take_tasks()
{
    for (;;) {
        const std::function<void(int)>* task;
        int index;
        {
            std::lock_guard lock(m_mutex);
            if (m_next >= m_count)
                return;
            task = m_task;
            index = m_next++;
        }
        (*task)(index);
    }
}

void PaintWorkers::work()
{
    std::uint64_t seen = 0;
    for (;;) {
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [&] { return m_stopping || m_round != seen; });
            if (m_stopping)
                return;
            seen = m_round;
        }
        take_tasks();
        {
            std::lock_guard lock(m_mutex);
            --m_running;
        }
        m_done.notify_one();
    }
}

} // namespace fg
