// The windowed run: SDL events become touches, keys and lifecycle events; game time
// follows the real clock; one frame is drawn per display refresh.
#pragma once
#include "platform/engine.hpp"

namespace fg {

// Runs until the app ends; returns the process's exit code.
int run_window(Engine& engine);

} // namespace fg
