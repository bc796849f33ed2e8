// Shows a line on the desktop's notification area through the freedesktop
// notification service, with `notify-send` or else `gdbus`, when either is installed.
// The helper is started with an argument vector, never through a shell, so no text of
// the alert is ever interpreted.
#pragma once
#include <string>
#include <sys/types.h>
#include <vector>

namespace fg {

class DesktopNotifier final {
public:
    DesktopNotifier();
    ~DesktopNotifier();
    DesktopNotifier(const DesktopNotifier&) = delete;
    DesktopNotifier& operator=(const DesktopNotifier&) = delete;

    bool available() const { return !m_program.empty(); }
    // Returns at once; the helper runs on its own.
    void show(const std::string& title, const std::string& text);

    // The argument vector that shows `title` and `text` with the helper `program`.
    static std::vector<std::string> command(const std::string& program, const std::string& title,
                                            const std::string& text);

private:
    void reap();
    std::string m_program;
    std::vector<pid_t> m_children;
};

// The full path of `name` on the PATH, or empty.
std::string find_program(const std::string& name);

} // namespace fg
