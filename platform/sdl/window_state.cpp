/*
 * Remembers the window's place between runs and turns window events into "suspend" and "resume".
 * The geometry in memory is refreshed while the window is in its ordinary state, and save writes
 * it to the key file as JSON; restore reads it back, checks it and applies it. Full screen is not
 * followed along the way but read from the window at save.
 */
#include "platform/sdl/window_state.hpp"

#include <nlohmann/json.hpp>

namespace fg {

namespace {

constexpr const char* geometry_key = "window";

bool size_in_range(int value) { return value >= 16 && value <= 16384; }

bool on_a_display(const WindowGeometry& g)
{
    // The top strip of the window, where its title bar is, must show on some display.
    const SDL_Rect top{g.x, g.y, g.width, std::min(g.height, 32)};
    // Any overlap counts. A window at y -50 has its strip at -50 to -19, so it misses a display
    // that starts at 0 even if its body reaches in. A display whose bounds cannot be read is
    // passed over.
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect bounds, overlap;
        if (SDL_GetDisplayBounds(i, &bounds) == 0 && SDL_IntersectRect(&top, &bounds, &overlap))
            return true;
    }
    return false;
}

} // namespace

std::string WindowGeometry::to_text() const
{
    return nlohmann::json{{"x", x}, {"y", y}, {"width", width}, {"height", height}, {"fullscreen", fullscreen}}
        .dump();
}

std::optional<WindowGeometry> WindowGeometry::from_text(const std::string& text)
{
    // With exceptions off, broken text gives a discarded value, which is no object and so ends in
    // the same refusal.
    const auto value = nlohmann::json::parse(text, nullptr, false);
    if (!value.is_object())
        return std::nullopt;
    // The range is checked as long long before narrowing: 3000000000 is refused, not wrapped to
    // another int. A fraction such as 800.5 is refused as well.
    auto whole = [&](const char* key) -> std::optional<int> {
        const auto it = value.find(key);
        if (it == value.end() || !it->is_number_integer() || it->get<long long>() < -100000 ||
            it->get<long long>() > 100000)
            return std::nullopt;
        return it->get<int>();
    };
    const auto x = whole("x"), y = whole("y"), width = whole("width"), height = whole("height");
    const auto full = value.find("fullscreen");
    if (!x || !y || !width || !height || !size_in_range(*width) || !size_in_range(*height) || full == value.end() ||
        !full->is_boolean())
        return std::nullopt;
    return WindowGeometry{*x, *y, *width, *height, full->get<bool>()};
}

// The flag makes events that come in pairs count once: minimised and then hidden gives one
// "suspend", and the first of restored, maximised or shown gives the "resume".
std::optional<std::string> MinimiseTracker::lifecycle_event(Uint8 window_event)
{
    // A window hidden (unmapped) is out of sight as a minimised one is.
    const bool away = window_event == SDL_WINDOWEVENT_MINIMIZED || window_event == SDL_WINDOWEVENT_HIDDEN;
    if (away && !m_minimised) {
        m_minimised = true;
        return "suspend";
    }
    const bool back = window_event == SDL_WINDOWEVENT_RESTORED || window_event == SDL_WINDOWEVENT_MAXIMIZED ||
                      window_event == SDL_WINDOWEVENT_SHOWN;
    if (back && m_minimised) {
        m_minimised = false;
        return "resume";
    }
    return std::nullopt;
}

WindowState::WindowState(SDL_Window* window, KeyFile& keys) : m_window(window), m_keys(keys)
{
    // Gives save a place to write even if the window is never moved.
    note_geometry();
}

void WindowState::restore()
{
    const auto text = m_keys.get(geometry_key);
    const auto saved = text ? WindowGeometry::from_text(*text) : std::nullopt;
    if (!saved)
        return;
    // The size is used even when the old place is off every display; the window then stays where
    // it was created.
    SDL_SetWindowSize(m_window, saved->width, saved->height);
    if (on_a_display(*saved))
        SDL_SetWindowPosition(m_window, saved->x, saved->y);
    // Must come before full screen, since note_geometry ignores a full-screen window.
    note_geometry();
    if (saved->fullscreen)
        SDL_SetWindowFullscreen(m_window, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

std::optional<std::string> WindowState::on_window_event(const SDL_WindowEvent& event)
{
    if (event.event == SDL_WINDOWEVENT_MOVED || event.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        note_geometry();
    return m_minimise.lifecycle_event(event.event);
}

// Only the place and size out of full screen, not maximised and not minimised, are kept:
// that is where the window goes back to.
void WindowState::note_geometry()
{
    const Uint32 flags = SDL_GetWindowFlags(m_window);
    // SDL's desktop full-screen flag contains the plain full-screen bit, so this mask catches both
    // kinds.
    if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED))
        return;
    SDL_GetWindowPosition(m_window, &m_geometry.x, &m_geometry.y);
    SDL_GetWindowSize(m_window, &m_geometry.width, &m_geometry.height);
}

void WindowState::save() const
{
    // A copy pairs the last ordinary place with the present mode, so leaving full screen in the
    // next run has a window size to go back to.
    WindowGeometry geometry = m_geometry;
    geometry.fullscreen = (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN) != 0;
    m_keys.set(geometry_key, geometry.to_text());
}

} // namespace fg
