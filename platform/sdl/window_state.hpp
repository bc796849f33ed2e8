// The game's window as a desktop game's: it comes back where it was at the end of the
// last run (place, size, full screen; kept in the key file under "window"), minimising
// it suspends the game and bringing it back resumes it.
#pragma once
#include "platform/core/key_file.hpp"

#include <SDL.h>

#include <optional>
#include <string>

namespace fg {

struct WindowGeometry {
    int x = 0, y = 0;
    int width = 0, height = 0; // of the window out of full screen
    bool fullscreen = false;

    std::string to_text() const;
    // Nothing for a text that is not one, or whose size is out of range.
    static std::optional<WindowGeometry> from_text(const std::string& text);
    bool operator==(const WindowGeometry&) const = default;
};

// What a window event means for the game's lifecycle: "suspend" when it is minimised or
// hidden, "resume" when it comes back from that; nothing for the rest, and nothing twice.
class MinimiseTracker {
public:
    std::optional<std::string> lifecycle_event(Uint8 window_event);

private:
    bool m_minimised = false;
};

class WindowState {
public:
    WindowState(SDL_Window* window, KeyFile& keys);
    // Puts the window where it last was, when that place is still on a display.
    void restore();
    // Notes a move or resize out of full screen; answers the lifecycle event, if any.
    std::optional<std::string> on_window_event(const SDL_WindowEvent& event);
    void save() const;

private:
    void note_geometry();

    SDL_Window* m_window;
    KeyFile& m_keys;
    WindowGeometry m_geometry;
    MinimiseTracker m_minimise;
};

} // namespace fg
