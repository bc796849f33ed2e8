// Owns a POSIX file descriptor and closes it on every path out of a scope.
#pragma once
#include <unistd.h>

#include <utility>

namespace fg {

class UniqueFd final {
public:
    explicit UniqueFd(int fd) : m_fd(fd) {}
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }

    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    // Hands the descriptor back, so that the caller can see the result of close().
    int release() { return std::exchange(m_fd, -1); }

private:
    int m_fd;
};

} // namespace fg
