// Per-frame callbacks at 60 frames per second. Callbacks may add or remove callbacks,
// themselves included, while the list is being run.
#pragma once
#include "platform/core/handler_faults.hpp"
#include <functional>
#include <memory>
#include <vector>

namespace fg {

class FrameCallbacks {
public:
    using Callback = std::function<void()>;
    class Handle {
    public:
        Handle() = default;
        explicit Handle(std::weak_ptr<bool> removed) : m_removed(std::move(removed)) {}
        void remove()
        {
            if (auto flag = m_removed.lock())
                *flag = true;
        }
        bool active() const
        {
            auto flag = m_removed.lock();
            return flag && !*flag;
        }

    private:
        std::weak_ptr<bool> m_removed;
    };

    Handle add(Callback callback);
    void run();
    void clear() { m_entries.clear(); }
    std::size_t size() const { return m_entries.size(); }
    // Where a callback that throws is reported; it throws on when unset.
    HandlerFaults* faults = nullptr;

private:
    struct Entry {
        std::shared_ptr<bool> removed;
        Callback callback;
    };
    std::vector<Entry> m_entries;
};

} // namespace fg
