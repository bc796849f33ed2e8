#include "platform/web/browser_loop.hpp"

#include "platform/web/browser_sound_decode.hpp"
#include "platform/web/decode_ahead.hpp"

#include "platform/widgets/fonts_changed.hpp"
#include "platform/widgets/text_field.hpp"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>
#include <malloc.h>

#include <cmath>
#include <cstdint>

namespace fg {

namespace {

struct BrowserRun {
    Engine* engine = nullptr;
    SdlEventHandler handle_event = nullptr;
    double pixel_ratio = 1; // canvas pixels per CSS pixel
    double start_ms = 0;
    std::int64_t base = 0;
    bool suspended = false;
    bool drawn = false;
    bool audible = false; // the sound device opened, in the frame after the first
    bool keyboard = false; // the page's text input has the focus, for on-screen keyboards
    DecodeAhead ahead;
    // The longest frame since the last reset, in its parts: the events, the game's frames
    // due (timers, tweens) and the drawing (recording, painting, presenting, or decoding
    // ahead when there was nothing to draw).
    struct Parts {
        double total = 0, events = 0, game = 0, drawing = 0;
    } busiest;
};

BrowserRun run;

// The WebGL context, when the frames are drawn with one, is lost (and not yet restored):
// WebGL calls then fail, some of them by throwing.
bool context_lost()
{
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_get_current_context();
    return context && emscripten_is_webgl_context_lost(context);
}

// SDL speaks of the page in CSS pixels; the game draws in the canvas's own pixels, as
// many as the screen has (page.js sizes the display so).
void to_canvas_pixels(SDL_Event& event)
{
    const double r = run.pixel_ratio;
    auto scale = [r](Sint32& v) { v = static_cast<Sint32>(std::lround(v * r)); };
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        scale(event.button.x);
        scale(event.button.y);
        break;
    case SDL_MOUSEMOTION:
        scale(event.motion.x);
        scale(event.motion.y);
        break;
    case SDL_MOUSEWHEEL:
        scale(event.wheel.mouseX);
        scale(event.wheel.mouseY);
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            scale(event.window.data1);
            scale(event.window.data2);
        }
        break;
    default:
        break;
    }
}

// One browser frame: the events so far, the game's frames due by the clock (60 to the
// second, as on the desktop) and, when at least one was due, the drawing.
void frame()
{
    Engine& engine = *run.engine;
    const double began = emscripten_get_now();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        to_canvas_pixels(event);
        run.handle_event(engine, event);
    }
    const double polled = emscripten_get_now();
    if (engine.quit_requested()) {
        emscripten_cancel_main_loop();
        EM_ASM({ document.body.classList.add('ended'); });
        return;
    }
    // A phone shows its keyboard only for a text input of the page: page.js keeps one
    // focused while a text field of the game is.
    if (TextField::any_focused() != run.keyboard) {
        run.keyboard = !run.keyboard;
        EM_ASM({ Module.showKeyboard($0); }, run.keyboard);
    }
    const std::int64_t frames = engine.loop().frames();
    engine.loop().run_until(run.base + static_cast<std::int64_t>(began - run.start_ms));
    const double played = emscripten_get_now();
    if (engine.loop().frames() == frames && run.drawn)
        return; // a display faster than 60 Hz: nothing new to draw yet
    if (context_lost())
        return; // nothing can be drawn until the browser gives the context back
    // A frame with nothing new to draw has time for what a later one would decode.
    if (!engine.screen().render(engine.stage()) && run.drawn)
        run.ahead.decode_one(engine);
    const double drawn = emscripten_get_now();
    if (drawn - began > run.busiest.total)
        run.busiest = {drawn - began, polled - began, played - polled, drawn - played};
    // The sound device is opened off the path to the first frame, as on the desktop: the
    // page shows a frame only once its callback has returned, and opening the device takes
    // about 100 ms.
    if (run.drawn && !run.audible) {
        run.audible = true;
        engine.open_audio_device();
    }
    if (!run.drawn) {
        run.drawn = true;
        EM_ASM({ if (Module.onFirstFrame) Module.onFirstFrame(); });
    }
}

// A phone's browser may take the WebGL context away at any time. Refusing the loss its
// default lets the browser give the context back; then the renderer is made anew, as SDL
// does for a lost graphics device elsewhere. Meanwhile the game plays on undrawn.
EM_BOOL on_context_lost(int, const void*, void*)
{
    run.engine->log().console("browser: the WebGL context is lost");
    return EM_TRUE;
}

EM_BOOL on_context_restored(int, const void*, void*)
{
    run.engine->log().console("browser: the WebGL context is back");
    // Emscripten drops every handler on the canvas with the old GL context (SDL's mouse and
    // touch ones, and these): they stay while the renderer is made again.
    EM_ASM({
        Module.removeCanvasHandlers = JSEvents.removeAllHandlersOnTarget;
        JSEvents.removeAllHandlersOnTarget = function() {};
    });
    SDL_Event reset{};
    reset.type = SDL_RENDER_DEVICE_RESET;
    try {
        run.handle_event(*run.engine, reset);
    } catch (...) {
        EM_ASM({ JSEvents.removeAllHandlersOnTarget = Module.removeCanvasHandlers; });
        throw;
    }
    EM_ASM({ JSEvents.removeAllHandlersOnTarget = Module.removeCanvasHandlers; });
    return EM_TRUE;
}

} // namespace

int run_in_browser(Engine& engine, SdlEventHandler handle_event)
{
    run = BrowserRun{&engine, handle_event, emscripten_get_device_pixel_ratio(), emscripten_get_now(),
                     engine.loop().now()};
    // The page may have changed its size while the game loaded.
    int width = 0, height = 0;
    emscripten_get_canvas_element_size("#canvas", &width, &height);
    if (width != engine.screen().display_width() || height != engine.screen().display_height())
        engine.screen().resize(width, height);
    if (!engine.screen().painted_in_memory()) {
        emscripten_set_webglcontextlost_callback("#canvas", nullptr, EM_FALSE, on_context_lost);
        emscripten_set_webglcontextrestored_callback("#canvas", nullptr, EM_FALSE, on_context_restored);
    }
    // The sounds and the first screen's fellow pictures come after the first frame
    // (page.js fetches them).
    engine.mixer().expect_sounds_later();
    engine.mixer().decode_in_steps(browser_sound_decode);
    engine.screen().expect_pictures_later(true);
    // The large fonts come only when a text needs them (page.js fetches them).
    engine.screen().fonts().on_missing_character(
        [](char32_t c) { EM_ASM({ if (Module.fontsWanted) Module.fontsWanted($0); }, static_cast<int>(c)); });
    SDL_StartTextInput();
    EM_ASM({ if (Module.watchPage) Module.watchPage(); });
    emscripten_set_main_loop(frame, 0, 1);
    return 0;
}

} // namespace fg

// Called by the page (web/page.js).
extern "C" {

// 0: the page is hidden, 1: shown again, 2: it goes away for good.
EMSCRIPTEN_KEEPALIVE void fg_page_event(int what)
{
    using fg::run;
    if (!run.engine || run.engine->quit_requested())
        return;
    if (what == 1) {
        if (run.suspended)
            run.engine->deliver_system("resume");
        run.suspended = false;
        return;
    }
    if (!run.suspended)
        run.engine->deliver_system("suspend");
    run.suspended = true;
    if (what == 2)
        run.engine->request_exit();
}

// Text from an on-screen keyboard, which sends no key events of its own.
EMSCRIPTEN_KEEPALIVE void fg_typed(const char* text) { fg::TextField::type_into_focused(text); }
EMSCRIPTEN_KEEPALIVE void fg_erased() { fg::TextField::backspace_focused(); }

EMSCRIPTEN_KEEPALIVE double fg_busiest_frame_ms() { return fg::run.busiest.total; }
// The busiest frame's parts in ms: 0 its events, 1 the game's frames, 2 the drawing.
EMSCRIPTEN_KEEPALIVE double fg_busiest_frame_part_ms(int part)
{
    const auto& b = fg::run.busiest;
    return part == 0 ? b.events : part == 1 ? b.game : b.drawing;
}
// The busiest frame is counted afresh from now (a benchmark's spin, say).
EMSCRIPTEN_KEEPALIVE void fg_reset_busiest_frame() { fg::run.busiest = {}; }
// The bytes of the wasm memory that allocations hold now; the rest of it is free, kept
// from an earlier peak (the memory never shrinks) or not yet handed out.
EMSCRIPTEN_KEEPALIVE double fg_heap_in_use() { return double(mallinfo().uordblks); }
// Fonts fetched for characters the packed ones lack are in `dir`: texts are drawn again.
EMSCRIPTEN_KEEPALIVE void fg_fonts_arrived(const char* dir)
{
    if (!fg::run.engine)
        return;
    fg::run.engine->screen().fonts().add_fonts(dir);
    fg::fonts_changed(fg::run.engine->stage().root());
    fg::run.engine->screen().invalidate();
}

// Pictures arrived (those fetched after the first frame, or another size's when the page
// changed its size): they are loaded again. `more_coming`: other packs are still on their way.
EMSCRIPTEN_KEEPALIVE void fg_pictures_arrived(int more_coming)
{
    if (!fg::run.engine)
        return;
    fg::run.engine->screen().expect_pictures_later(more_coming != 0);
    fg::run.engine->screen().reload_pictures();
    fg::run.ahead.pictures_reloaded();
}

// The sounds fetched after the first frame are in place.
EMSCRIPTEN_KEEPALIVE void fg_sounds_arrived()
{
    if (fg::run.engine)
        fg::run.engine->mixer().sounds_arrived();
}

// "gpu" when WebGL draws the frames, "cpu" when the painter in memory does.
EMSCRIPTEN_KEEPALIVE const char* fg_painter()
{
    return fg::run.engine && fg::run.engine->screen().painted_in_memory() ? "cpu" : "gpu";
}

} // extern "C"
