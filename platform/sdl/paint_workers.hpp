// Threads that share the painting of a frame: a task is run for every index of a range, on
// all the workers and the calling thread at once, and the call returns when all are done.
// The workers start with the first task. Between the tasks of one frame they wait awake for
// a moment, since the next comes within microseconds; from one frame to the next, asleep.
// Indices are taken without a lock, and the call waits for the tasks, not for every worker
// to have woken: a worker that wakes late finds the task done and waits again. A frame that
// knows tasks are coming wakes the workers ahead, so that they wait awake for the first.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace fg {

class PaintWorkers {
public:
    // `threads` counts the calling thread: 1 paints alone and starts no worker.
    explicit PaintWorkers(int threads);
    ~PaintWorkers();
    PaintWorkers(const PaintWorkers&) = delete;
    PaintWorkers& operator=(const PaintWorkers&) = delete;

    int threads() const { return m_threads; }
    // Runs task(i) for every i in [0, count), each once, in no given order across threads.
    void run(int count, const std::function<void(int)>& task);
    // Tasks come soon: sleeping workers wake now and wait awake for them a while, so that
    // waking costs the first task nothing.
    void expect_tasks();

    // The number of threads to paint with: FG_PAINT_THREADS when set, else the processor's
    // threads up to a cap (one where threads cannot start).
    static int preferred_threads();

private:
    void start();
    void work();
    // Runs indices of the task of `round` until none is left or another round began.
    void take_tasks(std::uint32_t round);
    // Waits for a round after `seen`; false when the workers stop.
    bool next_round(std::uint32_t seen);
    void wait_done();

    const int m_threads;
    // The round in the high half, the next index to take in the low half: an index is taken
    // only while its round is the current one.
    std::atomic<std::uint64_t> m_next{0};
    std::atomic<const std::function<void(int)>*> m_task{nullptr};
    std::atomic<int> m_count{0};
    std::atomic<int> m_finished{0}; // tasks of the current round done
    std::atomic<bool> m_stopping{false};
    std::atomic<std::uint32_t> m_alerts{0}; // calls of expect_tasks, to wake sleeping workers
    std::mutex m_mutex;
    std::condition_variable m_wake, m_done;
    std::vector<std::thread> m_workers;
};

} // namespace fg
