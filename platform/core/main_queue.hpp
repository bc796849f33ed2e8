// Answers of work on other threads (network) are posted here and run on the main thread,
// one after another, at the next step of the event loop.
#pragma once
#include "platform/core/handler_faults.hpp"

#include <functional>
#include <mutex>
#include <vector>

namespace fg {

class MainQueue {
public:
    using Task = std::function<void()>;
    // Safe from any thread.
    void post(Task task)
    {
        std::lock_guard lock(m_mutex);
        m_tasks.push_back(std::move(task));
    }
    // Runs what was posted before the call; on the main thread only.
    void run_pending()
    {
        std::vector<Task> tasks;
        {
            std::lock_guard lock(m_mutex);
            tasks.swap(m_tasks);
        }
        for (auto& task : tasks)
            guarded(faults, "answer", task);
    }
    HandlerFaults* faults = nullptr;
    bool empty() const
    {
        std::lock_guard lock(m_mutex);
        return m_tasks.empty();
    }

private:
    mutable std::mutex m_mutex;
    std::vector<Task> m_tasks;
};

} // namespace fg
