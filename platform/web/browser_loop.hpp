// The windowed run in a browser: the page calls each frame (requestAnimationFrame), and the
// page's visibility and its going away are the suspend, resume and exit of the app.
#pragma once
#include "platform/engine.hpp"

#include <SDL.h>

namespace fg {

using SdlEventHandler = void (*)(Engine&, const SDL_Event&);

// Hands the frames to the browser and returns at once; the engine must stay alive, as it
// does in main's frame, which the browser keeps.
int run_in_browser(Engine& engine, SdlEventHandler handle_event);

} // namespace fg
