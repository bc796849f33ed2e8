// Where frames go: a window, or an offscreen surface of the display's size in headless
// runs. Both draw the same display tree with the same renderer code, so a headless
// screenshot is what the window shows.
#pragma once
#include "platform/core/outward_log.hpp"
#include "platform/display/content_area.hpp"
#include "platform/display/stage.hpp"
#include "platform/sdl/font_library.hpp"
#include "platform/sdl/image_library.hpp"
#include "platform/sdl/sdl_painter.hpp"
#include "platform/sdl/surface_painter.hpp"

#include <memory>
#include <string>

namespace fg {

class Screen {
public:
    // Throws std::runtime_error with SDL's reason when no window can be made.
    Screen(bool headless, int display_width, int display_height, ContentArea area, std::string resource_dir,
           OutwardLog& log);
    ~Screen();
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    void render(Stage& stage);
    // Writes the current frame as a PNG of the display's size; false with a reason on failure.
    bool screenshot(const std::string& path, std::string& error);
    // The window changed size: re-letterbox the content area.
    void resize(int display_width, int display_height);
    void toggle_fullscreen();
    // A point in display pixels to content units.
    Point to_content(double pixel_x, double pixel_y) const;

    FontLibrary& fonts() { return *m_fonts; }
    // Null in headless runs.
    SDL_Window* window() const { return m_window; }
    const Letterbox& box() const { return m_box; }
    int display_width() const { return m_width; }
    int display_height() const { return m_height; }

private:
    bool m_headless;
    int m_width, m_height;
    ContentArea m_area;
    Letterbox m_box;
    void draw(Stage& stage);
    PicturePainter& painter();

    Stage* m_last_stage = nullptr;
    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SurfacePtr m_frame; // headless: the frame itself
    std::unique_ptr<ImageLibrary> m_images;
    std::unique_ptr<FontLibrary> m_fonts;
    std::unique_ptr<SdlPainter> m_window_painter;
    std::unique_ptr<SurfacePainter> m_frame_painter;
};

} // namespace fg
