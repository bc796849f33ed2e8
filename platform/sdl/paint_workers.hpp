// Threads that share the painting of a frame: a task is run for every index of a range, on
// all the workers and the calling thread at once, and the call returns when all are done.
// The workers start with the first task and wait, asleep, from one frame to the next.
#pragma once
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

    // The number of threads to paint with: FG_PAINT_THREADS when set, else the processor's
    // threads up to a cap (one where threads cannot start).
    static int preferred_threads();

private:
    void start();
    void work();
    // Takes indices of the current task until none is left.
    void take_tasks();

    const int m_threads;
    std::mutex m_mutex;
    std::condition_variable m_wake, m_done;
    const std::function<void(int)>* m_task = nullptr;
    int m_count = 0;
    int m_next = 0;     // the next index to run
    int m_running = 0;  // workers still inside the current task
    std::uint64_t m_round = 0;
    bool m_stopping = false;
    std::vector<std::thread> m_workers;
};

} // namespace fg
