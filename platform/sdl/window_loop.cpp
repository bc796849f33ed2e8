/*
 * Runs the game in a window: SDL events are translated and handed to the engine, game time is
 * moved up to the real clock, and the stage is rendered. On the desktop, run_window restores the
 * window, starts the clock and repeats step_window_frame until a quit is requested, sleeping in
 * between until a frame is due or input arrives. A browser build hands the loop over to
 * run_in_browser and shares handle_event with it, without a window state. WindowClock ties real
 * time to the loop's own time; both the step and the sleep depend on it.
 */
#include "platform/sdl/window_loop.hpp"

#include "platform/core/end_signals.hpp"
#include "platform/sdl/frame_stats.hpp"
#include "platform/sdl/window_state.hpp"
#include "platform/widgets/scroll_view.hpp"
#include "platform/widgets/text_field.hpp"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <string>

#ifdef __EMSCRIPTEN__
#include "platform/web/browser_loop.hpp"
#endif

namespace fg {

namespace {

std::int64_t elapsed_ms(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}

void save_screenshot(Engine& engine)
{
    const std::string name = "fennigold-" + std::to_string(std::time(nullptr)) + ".png";
    const std::string path = (std::filesystem::path(engine.documents_dir()) / name).string();
    std::string error;
    // Renders first, so that the picture saved shows the stage as it is now. The file name carries
    // the time in whole seconds.
    engine.screen().render(engine.stage());
    if (engine.screen().screenshot(path, error))
        engine.log().console("screenshot: " + path);
    else
        engine.log().console("screenshot failed: " + error);
}

// Escape and the Android back key share one name, so the game handles both as "back". Other keys
// go by SDL's name, which is empty for a key SDL cannot name.
std::string key_name(SDL_Keycode key)
{
    if (key == SDLK_ESCAPE || key == SDLK_AC_BACK)
        return "back";
    const char* name = SDL_GetKeyName(key);
    return name ? name : "";
}

void handle_key(Engine& engine, const SDL_KeyboardEvent& key)
{
    if (key.type == SDL_KEYDOWN) {
        if (key.keysym.sym == SDLK_F12)
            return save_screenshot(engine);
        if (key.keysym.sym == SDLK_F11)
            return engine.screen().toggle_fullscreen();
        // While a text field has the focus, these two keys edit it and their presses do not reach
        // the game.
        if (TextField::any_focused()) {
            if (key.keysym.sym == SDLK_BACKSPACE)
                return TextField::backspace_focused();
            if (key.keysym.sym == SDLK_RETURN || key.keysym.sym == SDLK_KP_ENTER)
                return TextField::return_focused();
        }
    }
    // This comes after the text field's keys on purpose: a held Backspace goes on erasing, while
    // the game gets one down for a held key.
    if (key.repeat)
        return;
    engine.deliver_key(key_name(key.keysym.sym), key.type == SDL_KEYDOWN ? KeyPhase::down : KeyPhase::up);
}

// `state` is the desktop window's remembered place; a browser page has none.
void handle_window(Engine& engine, WindowState* state, const SDL_WindowEvent& window)
{
    // SIZE_CHANGED comes for resizes by the program as well as by the player, so full-screen
    // switches are covered too.
    if (window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        engine.screen().resize(window.data1, window.data2);
    if (window.event == SDL_WINDOWEVENT_EXPOSED)
        engine.screen().invalidate();
    if (!state)
        return;
    if (const auto lifecycle = state->on_window_event(window)) {
        engine.deliver_system(*lifecycle);
        if (*lifecycle == "suspend")
            state->save(); // a minimised game may be ended without another word
    }
}

// The mouse wheel drags the topmost scroll view under the pointer.
void handle_wheel(Engine& engine, const SDL_MouseWheelEvent& wheel)
{
    const Point p = engine.screen().to_content(wheel.mouseX, wheel.mouseY);
    ScrollView* target = nullptr;
    // A later match replaces an earlier one, so the order of the walk decides which of several
    // overlapping views scrolls.
    walk(engine.stage().root(), [&](DisplayObject& o) {
        auto* view = dynamic_cast<ScrollView*>(&o);
        if (!view || !view->effectively_visible())
            return;
        // A transform that cannot be inverted, such as a scale of zero, has no local point to
        // test, and the view is passed over.
        const auto inverse = view->world_transform().inverse();
        if (inverse && view->local_bounds().contains(inverse->apply(p)))
            target = view;
    });
    if (!target)
        return;
    constexpr double units_per_notch = 24;
    // Fine wheels and touchpads send parts of a notch: 1.5 notches drag by 36 units. A wheel has
    // no finger to lift, so the drag is released at once.
    target->drag_by(wheel.preciseY * units_per_notch);
    target->release();
}

void handle_event(Engine& engine, WindowState* state, const SDL_Event& event)
{
    switch (event.type) {
    case SDL_QUIT:
        engine.request_exit();
        break;
    case SDL_APP_WILLENTERBACKGROUND:
        engine.deliver_system("suspend");
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        engine.deliver_system("resume");
        break;
    case SDL_WINDOWEVENT:
        handle_window(engine, state, event.window);
        break;
    // After a device reset the textures themselves are lost and must be made anew; after a targets
    // reset just the contents of render targets are, so drawing again is enough.
    case SDL_RENDER_DEVICE_RESET:
        engine.screen().reset_renderer();
        break;
    case SDL_RENDER_TARGETS_RESET:
        engine.screen().invalidate();
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        handle_key(engine, event.key);
        break;
    case SDL_TEXTINPUT:
        TextField::type_into_focused(event.text.text);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT)
            engine.stage().touch(event.type == SDL_MOUSEBUTTONDOWN ? TouchPhase::began : TouchPhase::ended,
                                 engine.screen().to_content(event.button.x, event.button.y));
        break;
    case SDL_MOUSEWHEEL:
        handle_wheel(engine, event.wheel);
        break;
    case SDL_MOUSEMOTION:
        // Moves count while the left button is held, as a finger gives none before it touches.
        if (event.motion.state & SDL_BUTTON_LMASK)
            engine.stage().touch(TouchPhase::moved, engine.screen().to_content(event.motion.x, event.motion.y));
        break;
    default:
        break;
    }
}

} // namespace

// The loop's time at this moment is the base, so game time carries on without a jump: with a base
// of 500, game_ms() gives 540 after 40 real milliseconds.
WindowClock::WindowClock(Engine& engine) : m_start(std::chrono::steady_clock::now()), m_base(engine.loop().now()) {}

std::int64_t WindowClock::game_ms() const { return m_base + elapsed_ms(m_start); }

std::int64_t WindowClock::ms_to_next_frame(Engine& engine) const
{
    // If the next frame is due at 550 and game time is 540, the answer is 10; a loop that runs
    // late gets a negative one.
    return EventLoop::frame_time(engine.loop().frames() + 1) - game_ms();
}

void step_window_frame(Engine& engine, const WindowClock& clock, WindowState& state)
{
    const auto started = std::chrono::steady_clock::now();
    const double cpu_started = thread_cpu_ms();
    SDL_Event event;
    // The queue is emptied before time moves on, so input takes effect in the frame about to be
    // drawn.
    while (SDL_PollEvent(&event))
        handle_event(engine, &state, event);
    if (end_signal_caught())
        engine.request_exit();
    // Once the app is ending, no more game time runs and nothing is drawn.
    if (engine.quit_requested())
        return;
    engine.loop().run_until(clock.game_ms());
    engine.screen().render(engine.stage());
    // Wall time includes any waiting during input, game code and rendering; the CPU figure beside
    // it tells that waiting from work.
    const double wall = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    engine.screen().stats().step(wall, thread_cpu_ms() - cpu_started);
}

int run_window(Engine& engine)
{
#ifdef __EMSCRIPTEN__
    // The null state makes handle_window stop after resizing and redrawing. This returns, so the
    // desktop code below does not run in a browser.
    return run_in_browser(engine, [](Engine& e, const SDL_Event& event) { handle_event(e, nullptr, event); });
#endif
    WindowState state(engine.screen().window(), engine.key_file());
    state.restore();
    int width = 0, height = 0;
    // Read after the restore, so the screen is laid out for the size the window really has.
    SDL_GetWindowSize(engine.screen().window(), &width, &height);
    engine.screen().resize(width, height);
    // The clock starts after the window is set up, which keeps that time out of game time.
    const WindowClock clock(engine);
    SDL_StartTextInput();
    // One frame is drawn before the audio device is opened, so the first picture does not wait for
    // it.
    step_window_frame(engine, clock, state);
    engine.open_audio_device();
    while (!engine.quit_requested()) {
        step_window_frame(engine, clock, state);
        // A frame with nothing new is not presented, so vsync does not pace the loop: sleep
        // to the next frame, waking for input.
        const std::int64_t wait = clock.ms_to_next_frame(engine);
        // With a null event the input stays queued for the next step to poll. The cap of 17 ms
        // turns a wait of 40 into 17, so an end signal, which is no SDL event, is noticed soon.
        if (wait > 0 && !engine.quit_requested())
            SDL_WaitEventTimeout(nullptr, static_cast<int>(std::min<std::int64_t>(wait, 17)));
    }
    state.save();
    return 0;
}

} // namespace fg
