// Work a stand-in answers "later", at the next frame, as a real service answers from
// the network. What its owner posted is dropped once the owner is gone, so an answer
// never reaches a destroyed service.
#pragma once
#include "platform/core/main_queue.hpp"

#include <functional>
#include <memory>
#include <utility>

namespace fg {

class Later final {
public:
    explicit Later(MainQueue& queue) : m_queue(queue), m_alive(std::make_shared<char>()) {}
    Later(const Later&) = delete;
    Later& operator=(const Later&) = delete;

    void post(std::function<void()> task)
    {
        m_queue.post([alive = std::weak_ptr<char>(m_alive), task = std::move(task)] {
            if (alive.lock())
                task();
        });
    }

private:
    MainQueue& m_queue;
    std::shared_ptr<char> m_alive;
};

} // namespace fg
