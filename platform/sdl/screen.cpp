#include "platform/sdl/screen.hpp"

#include "platform/sdl/damage.hpp"
#include "platform/sdl/png_file.hpp"

#ifdef __EMSCRIPTEN__
#include "platform/web/page_canvas.hpp"

#include <emscripten/emscripten.h>
#endif

#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace fg {

namespace {

constexpr Uint32 black = 0xFF000000u;

// The renderer's own name, and for OpenGL the driver's, tell a software rasteriser.
bool software_renderer(SDL_Renderer* renderer)
{
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::strcmp(info.name, "software") == 0)
        return true;
    if (std::strncmp(info.name, "opengl", 6) != 0)
        return false;
    using GetString = const unsigned char* (*)(unsigned);
    auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned gl_renderer = 0x1F01;
    const unsigned char* name = get_string ? get_string(gl_renderer) : nullptr;
    if (!name)
        return false;
    const std::string driver(reinterpret_cast<const char*>(name));
    for (const char* soft : {"llvmpipe", "softpipe", "Software", "SWR"})
        if (driver.find(soft) != std::string::npos)
            return true;
    return false;
}

// On Linux a graphics card shows as a render node (or NVIDIA's own device); without one the
// renderer could only be software, and trying it first would cost the start its time.
bool graphics_device_present()
{
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error))
        if (entry.path().filename().string().rfind("renderD", 0) == 0)
            return true;
    return std::filesystem::exists("/dev/nvidia0", error);
#else
    return true;
#endif
}

} // namespace

Screen::Screen(bool headless, int display_width, int display_height, ContentArea area, std::string resource_dir,
               OutwardLog& log)
    : m_headless(headless), m_width(display_width), m_height(display_height), m_area(area),
      m_box(letterbox(area, display_width, display_height))
{
    m_images = std::make_unique<ImageLibrary>(std::move(resource_dir), m_box.scale, log);
    m_fonts = std::make_unique<FontLibrary>(m_box.scale, log);
    if (headless)
        make_frame(display_width, display_height);
    else
        open_window(display_width, display_height);
    painter().set_view(m_box.view());
}

void Screen::open_window(int display_width, int display_height)
{
    m_window = SDL_CreateWindow("Fennigold", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, display_width,
                                display_height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!m_window)
        throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
    // SDL_RENDER_DRIVER names the renderer to use whatever it is (tests of the renderer's path).
    const bool chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
    if ((chosen || graphics_device_present()) && make_renderer(chosen))
        return;
    // No graphics card: paint in memory and present the window's surface by rectangles.
    if (m_renderer)
        SDL_DestroyRenderer(m_renderer);
    m_renderer = nullptr;
    // The window's own framebuffer (X11 shared memory), not one kept in a texture.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
#ifndef __EMSCRIPTEN__
    if (!SDL_GetWindowSurface(m_window))
        throw std::runtime_error(std::string("cannot draw into the window: ") + SDL_GetError());
#endif
    make_frame(display_width, display_height);
}

bool Screen::make_renderer(bool chosen)
{
#ifdef __EMSCRIPTEN__
    // The page's canvas keeps its pixels from one frame to the next, so that a frame draws
    // only its damage there (a window's buffers are swapped, and drawn whole).
    EM_ASM({ EGL.contextAttributes.preserveDrawingBuffer = true; });
#endif
    m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!m_renderer || (!chosen && software_renderer(m_renderer)))
        return false;
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
    m_window_painter = std::make_unique<SdlPainter>(m_renderer, *m_images, *m_fonts);
    m_window_painter->set_view(m_box.view());
    return true;
}

void Screen::reset_renderer()
{
    m_whole = true;
    if (!m_renderer)
        return; // painted in memory: nothing was on the device
    m_window_painter.reset();
    SDL_DestroyRenderer(m_renderer);
    if (!make_renderer(true))
        throw std::runtime_error(std::string("cannot draw into the window again: ") + SDL_GetError());
}

void Screen::make_frame(int width, int height)
{
    m_frame = make_surface(width, height);
    if (!m_frame)
        throw std::runtime_error(std::string("cannot make the frame: ") + SDL_GetError());
    // The frame is opaque: presenting and capturing it copy it, never blend it.
    SDL_SetSurfaceBlendMode(m_frame.get(), SDL_BLENDMODE_NONE);
    m_frame_painter = std::make_unique<SurfacePainter>(*m_frame, *m_images, *m_fonts);
    m_base.forget();
    m_whole = true;
}

Screen::~Screen()
{
    m_window_painter.reset();
    m_frame_painter.reset();
    if (m_renderer)
        SDL_DestroyRenderer(m_renderer);
    if (m_window)
        SDL_DestroyWindow(m_window);
}

PicturePainter& Screen::painter()
{
    if (m_frame_painter)
        return *m_frame_painter;
    return *m_window_painter;
}

void Screen::resize(int display_width, int display_height)
{
    if (m_headless)
        return; // the offscreen frame keeps the size it was made with
    m_width = display_width;
    m_height = display_height;
    m_box = letterbox(m_area, display_width, display_height);
    m_images->set_content_scale(m_box.scale);
    m_fonts->set_content_scale(m_box.scale);
    if (m_frame)
        make_frame(display_width, display_height);
    painter().set_view(m_box.view());
    m_whole = true;
}

void Screen::toggle_fullscreen()
{
    if (!m_window)
        return;
    const bool full = SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(m_window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

Point Screen::to_content(double pixel_x, double pixel_y) const
{
    return {(pixel_x - m_box.offset_x) / m_box.scale, (pixel_y - m_box.offset_y) / m_box.scale};
}

// The bars of the letterbox stay black: nothing drawn beyond the content area shows.
void Screen::draw_content(Painter& painter, Stage& stage) const
{
    painter.push_clip({0, 0, double(m_area.width), double(m_area.height)}, Affine{});
    stage.root().draw(painter, Affine{}, 1.0);
    painter.pop_clip();
}

bool Screen::render(Stage& stage)
{
    m_last_stage = &stage;
    m_steps_before.swap(m_steps);
    m_steps.clear();
    painter().record_into(m_steps);
    draw_content(painter(), stage);
    m_images->end_frame();
    if (m_whole)
        m_damage = {SDL_Rect{0, 0, m_width, m_height}};
    else
        m_damage = damage_between(m_steps_before, m_steps, m_width, m_height);
    m_whole = false;
    const std::size_t alike = common_start(m_steps_before, m_steps);
    const std::size_t steady = std::min(alike, m_alike_before);
    m_alike_before = alike;
    m_stats.count(!m_damage.empty());
    if (m_damage.empty())
        return false;
    if (m_frame)
        paint_in_memory(steady);
    else
        paint_with_renderer(nullptr);
    present();
    return true;
}

void Screen::paint_in_memory(std::size_t steady)
{
    m_frame_painter->begin_frame();
    long long damaged = 0;
    for (const SDL_Rect& r : m_damage)
        damaged += static_cast<long long>(r.w) * r.h;
    if (m_base.worth_making(steady, m_steps, damaged, static_cast<long long>(m_frame->w) * m_frame->h))
        paint_base(steady);
    m_from_base = m_base.held_in(m_steps);
    if (!m_from_base)
        m_base.forget(); // what it holds is gone from the frame
    for (const SDL_Rect& r : m_damage)
        if (m_from_base)
            m_frame_painter->copy(*m_base.surface(), r);
        else
            m_frame_painter->clear(r, black);
    m_frame_painter->paint_steps(std::span<const PaintOp>(m_steps).subspan(m_from_base), &m_damage);
    m_frame_painter->end_frame();
}

void Screen::paint_base(std::size_t count)
{
    SDL_Surface* base = m_base.remake(m_frame->w, m_frame->h, m_steps, count);
    if (!base)
        return;
    m_frame_painter->retarget(*base);
    m_frame_painter->clear({0, 0, base->w, base->h}, black);
    m_frame_painter->paint_steps(std::span<const PaintOp>(m_steps).first(count), nullptr);
    m_frame_painter->end_frame();
    m_frame_painter->retarget(*m_frame);
}

void Screen::paint_with_renderer(Stage* stage)
{
#ifdef __EMSCRIPTEN__
    if (!stage)
        return paint_damage_with_renderer();
#endif
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_renderer);
    m_window_painter->begin_frame();
    if (!stage) {
        m_window_painter->paint_steps(m_steps, nullptr);
        return;
    }
    m_window_painter->paint_within(nullptr);
    draw_content(*m_window_painter, *stage);
}

#ifdef __EMSCRIPTEN__
void Screen::paint_damage_with_renderer()
{
    m_window_painter->begin_frame();
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    for (const SDL_Rect& r : m_damage) {
        SDL_RenderSetClipRect(m_renderer, &r);
        SDL_RenderFillRect(m_renderer, &r);
    }
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
    m_window_painter->paint_steps(m_steps, &m_damage);
    SDL_RenderSetClipRect(m_renderer, nullptr);
}
#endif

void Screen::present()
{
    if (m_renderer) {
        SDL_RenderPresent(m_renderer);
        return;
    }
    if (!m_window)
        return;
#ifdef __EMSCRIPTEN__
    // A page's canvas has the screen's pixels; SDL's window surface there has CSS pixels.
    return paint_page_canvas(*m_frame, m_damage);
#endif
    SDL_Surface* surface = SDL_GetWindowSurface(m_window);
    if (!surface)
        return;
    for (SDL_Rect r : m_damage)
        SDL_BlitSurface(m_frame.get(), &r, surface, &r);
    SDL_UpdateWindowSurfaceRects(m_window, m_damage.data(), int(m_damage.size()));
}

SurfacePtr Screen::capture()
{
    SurfacePtr shot = make_surface(m_width, m_height);
    if (!shot)
        return shot;
    if (m_frame) {
        SDL_BlitSurface(m_frame.get(), nullptr, shot.get(), nullptr);
    } else if (m_last_stage) {
        // Draw the frame again and read it back before it is presented.
        paint_with_renderer(m_last_stage);
        if (SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) != 0)
            return nullptr;
    }
    auto* pixels = static_cast<Uint32*>(shot->pixels);
    for (int i = 0; i < shot->h * shot->pitch / 4; ++i)
        pixels[i] |= 0xFF000000u; // the picture is opaque whatever blending left in alpha
    return shot;
}

bool Screen::screenshot(const std::string& path, std::string& error)
{
    SurfacePtr shot = capture();
    if (!shot) {
        error = SDL_GetError();
        return false;
    }
    return write_png(*shot, path, error);
}

} // namespace fg
