// SIGTERM, SIGINT and SIGHUP end the game as the system's exit event does, with its saves.
// The handler only notes the signal; the loop that runs the game delivers the exit at its
// next turn, on the game's own thread.
#pragma once

namespace fg {

// Installs the handlers; a driver waiting for its next command then reads the end of its
// input at once.
void catch_end_signals();
bool end_signal_caught();

} // namespace fg
