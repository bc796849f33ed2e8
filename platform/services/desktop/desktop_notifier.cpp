/*
 * Shows desktop notifications by starting a helper program for each one. The constructor picks the
 * helper once; show() builds its arguments, starts it without waiting and remembers its process
 * id. Finished helpers are collected at the next show() and at destruction.
 */
#include "platform/services/desktop/desktop_notifier.hpp"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

// Handed to the helper, which needs the session's variables to find the notification service.
extern char** environ;

namespace fg {

namespace {

// A GVariant string literal: gdbus parses its arguments as GVariant text.
std::string gvariant_string(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text) {
        // Without the backslash an apostrophe would end the literal early: Don't becomes 'Don\'t'.
        if (c == '\'' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "'";
}

} // namespace

std::string find_program(const std::string& name)
{
    const char* path = std::getenv("PATH");
    if (!path)
        return {};
    std::istringstream dirs(path);
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        // An empty entry, as between two colons, would stand for the current directory; it is
        // skipped.
        if (dir.empty())
            continue;
        const auto candidate = std::filesystem::path(dir) / name;
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate.string();
    }
    return {};
}

DesktopNotifier::DesktopNotifier()
{
    m_program = find_program("notify-send");
    if (m_program.empty())
        m_program = find_program("gdbus");
}

DesktopNotifier::~DesktopNotifier() { reap(); }

std::vector<std::string> DesktopNotifier::command(const std::string& program, const std::string& title,
                                                  const std::string& text)
{
    // The "--" ends the options, so a title that starts with a dash is still taken as text.
    if (std::filesystem::path(program).filename() == "notify-send")
        return {program, "--app-name=Fennigold", "--", title, text};
    // The values after the method are Notify's parameters in their fixed order; the 0 replaces no
    // earlier notification and 5000 is the time-out in milliseconds.
    return {program,
            "call",
            "--session",
            "--dest=org.freedesktop.Notifications",
            "--object-path=/org/freedesktop/Notifications",
            "--method=org.freedesktop.Notifications.Notify",
            gvariant_string("Fennigold"),
            "0",
            gvariant_string(""),
            gvariant_string(title),
            gvariant_string(text),
            "[]",
            "{}",
            "5000"};
}

void DesktopNotifier::show(const std::string& title, const std::string& text)
{
    reap();
    if (!available())
        return;
    std::vector<std::string> args = command(m_program, title, text);
    std::vector<char*> argv;
    // These pointers lead into `args`, which must stay unchanged until the helper is started; the
    // null pointer ends the list.
    for (auto& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    // The helper's output would mix into the driver's answers on stdout.
    posix_spawn_file_actions_t quiet;
    ::posix_spawn_file_actions_init(&quiet);
    ::posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    ::posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // posix_spawn is fork and exec in one, and safe beside the network worker threads.
    pid_t child = 0;
    // The id is valid only when the result is 0; a failed start is dropped silently.
    if (::posix_spawn(&child, m_program.c_str(), &quiet, nullptr, argv.data(), environ) == 0)
        m_children.push_back(child);
    ::posix_spawn_file_actions_destroy(&quiet);
}

void DesktopNotifier::reap()
{
    // waitpid() gives 0 for a helper still running, which stays listed. A finished one gives its
    // id and an unknown one -1, and both are removed. Nothing here blocks.
    std::erase_if(m_children, [](pid_t child) { return ::waitpid(child, nullptr, WNOHANG) != 0; });
}

} // namespace fg
