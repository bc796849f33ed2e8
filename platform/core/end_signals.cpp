#include "platform/core/end_signals.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <initializer_list>

namespace fg {

namespace {

volatile std::sig_atomic_t caught = 0;
int no_input = -1;

// Only async-signal-safe calls here: a flag, and the standard input replaced by an empty
// one, so that a blocked or later read of a command sees the end of its input.
void note_end_signal(int)
{
    caught = 1;
    if (no_input >= 0)
        ::dup2(no_input, STDIN_FILENO);
}

} // namespace

void catch_end_signals()
{
#ifndef __EMSCRIPTEN__
    if (no_input < 0)
        no_input = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    struct sigaction action {};
    action.sa_handler = note_end_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0; // no SA_RESTART: a read in progress returns at once
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signal, &action, nullptr);
#endif
}

bool end_signal_caught() { return caught != 0; }

} // namespace fg
