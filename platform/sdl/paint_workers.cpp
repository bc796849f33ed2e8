#include "platform/sdl/paint_workers.hpp"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <system_error>

namespace fg {

namespace {
constexpr int thread_cap = 8; // more threads gain little on a frame of 1136 × 640
// How long a worker stays awake for the next task, and the caller for the last to finish:
// the tasks of one frame come within this of each other, frames much further apart.
constexpr auto awake_wait = std::chrono::microseconds(100);
constexpr auto caller_wait = std::chrono::milliseconds(2);
// How long a worker woken ahead of a frame's tasks stays awake for them: the frame's steps
// are handed to the painter in well under this.
constexpr auto expected_wait = std::chrono::milliseconds(1);
constexpr std::uint64_t closed = 0xFFFFFFFFu; // a round being set up: no index to take yet

std::uint32_t round_of(std::uint64_t next) { return std::uint32_t(next >> 32); }

void pause()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
}

// Spins until `done` holds or `limit` has passed; whether it holds.
template <class Done> bool spin_until(Done done, std::chrono::steady_clock::duration limit)
{
    const auto until = std::chrono::steady_clock::now() + limit;
    for (int i = 0;; ++i) {
        if (done())
            return true;
        pause();
        if (i % 64 == 63 && std::chrono::steady_clock::now() >= until)
            return done();
    }
}
} // namespace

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
    // A worker still looking at the last round fails to take an index once the round moves
    // on, before the task and its count change.
    const std::uint32_t round = round_of(m_next.load()) + 1;
    m_next = std::uint64_t(round) << 32 | closed;
    m_task = &task;
    m_count = count;
    m_finished = 0;
    m_next = std::uint64_t(round) << 32;
    {
        std::lock_guard lock(m_mutex); // a worker about to sleep sees the round or is woken
    }
    m_wake.notify_all();
    take_tasks(round);
    wait_done();
}

void PaintWorkers::expect_tasks()
{
    if (m_threads == 1)
        return;
    if (m_workers.empty())
        start();
    {
        std::lock_guard lock(m_mutex);
        ++m_alerts;
    }
    m_wake.notify_all();
}

void PaintWorkers::wait_done()
{
    const auto done = [this] { return m_finished.load() == m_count.load(); };
    if (spin_until(done, caller_wait))
        return;
    std::unique_lock lock(m_mutex);
    m_done.wait(lock, done);
}

void PaintWorkers::take_tasks(std::uint32_t round)
{
    for (;;) {
        std::uint64_t next = m_next.load();
        if (round_of(next) != round)
            return;
        if ((next & closed) == closed) {
            pause();
            continue;
        }
        const int count = m_count.load();
        const auto* task = m_task.load();
        const int index = int(next & closed);
        if (index >= count)
            return;
        if (!m_next.compare_exchange_weak(next, next + 1))
            continue;
        (*task)(index);
        if (m_finished.fetch_add(1) + 1 == count) {
            std::lock_guard lock(m_mutex);
            m_done.notify_one();
        }
    }
}

bool PaintWorkers::next_round(std::uint32_t seen)
{
    const auto moved = [this, seen] { return m_stopping.load() || round_of(m_next.load()) != seen; };
    for (auto awake = awake_wait; !spin_until(moved, awake); awake = expected_wait) {
        std::unique_lock lock(m_mutex);
        const std::uint32_t alerts = m_alerts.load();
        m_wake.wait(lock, [&] { return moved() || m_alerts.load() != alerts; });
    }
    return !m_stopping.load();
}

void PaintWorkers::work()
{
    std::uint32_t seen = 0;
    while (next_round(seen)) {
        seen = round_of(m_next.load());
        take_tasks(seen);
    }
}

} // namespace fg
