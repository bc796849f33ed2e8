#include "platform/sdl/screen.hpp"

#include <SDL_image.h>

#include <stdexcept>

namespace fg {

Screen::Screen(bool headless, int display_width, int display_height, ContentArea area, std::string resource_dir,
               OutwardLog& log)
    : m_headless(headless), m_width(display_width), m_height(display_height), m_area(area),
      m_box(letterbox(area, display_width, display_height))
{
    m_images = std::make_unique<ImageLibrary>(std::move(resource_dir), m_box.scale, log);
    m_fonts = std::make_unique<FontLibrary>(m_box.scale, log);
    if (headless) {
        m_frame = make_surface(display_width, display_height);
        if (!m_frame)
            throw std::runtime_error(std::string("cannot make the frame: ") + SDL_GetError());
        m_frame_painter = std::make_unique<SurfacePainter>(*m_frame, *m_images, *m_fonts);
    } else {
        m_window = SDL_CreateWindow("Fennigold", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, display_width,
                                    display_height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!m_window)
            throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
        m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!m_renderer)
            m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
        if (!m_renderer)
            throw std::runtime_error(std::string("cannot create a renderer: ") + SDL_GetError());
        SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
        m_window_painter = std::make_unique<SdlPainter>(m_renderer, *m_images, *m_fonts);
    }
    painter().set_view(m_box.view());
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
    painter().set_view(m_box.view());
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

void Screen::draw(Stage& stage)
{
    m_last_stage = &stage;
    if (m_frame_painter) {
        m_frame_painter->clear(0xFF000000u);
    } else {
        SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
        SDL_RenderClear(m_renderer);
    }
    // The bars of the letterbox stay black: nothing drawn beyond the content area shows.
    painter().push_clip({0, 0, double(m_area.width), double(m_area.height)}, Affine{});
    stage.root().draw(painter(), Affine{}, 1.0);
    painter().pop_clip();
}

void Screen::render(Stage& stage)
{
    draw(stage);
    if (m_renderer)
        SDL_RenderPresent(m_renderer);
}

bool Screen::screenshot(const std::string& path, std::string& error)
{
    SurfacePtr shot = make_surface(m_width, m_height);
    if (!shot) {
        error = SDL_GetError();
        return false;
    }
    bool ok = true;
    if (m_frame) {
        SDL_BlitSurface(m_frame.get(), nullptr, shot.get(), nullptr);
    } else if (m_last_stage) {
        // Draw the frame again and read it back before it is presented.
        draw(*m_last_stage);
        ok = SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0;
    }
    if (ok) {
        auto* pixels = static_cast<Uint32*>(shot->pixels);
        for (int i = 0; i < shot->h * shot->pitch / 4; ++i)
            pixels[i] |= 0xFF000000u; // the picture is opaque whatever blending left in alpha
        ok = IMG_SavePNG(shot.get(), path.c_str()) == 0;
    }
    if (!ok)
        error = SDL_GetError();
    return ok;
}

} // namespace fg
