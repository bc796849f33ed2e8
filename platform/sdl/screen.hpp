// Where frames go: a window, or an offscreen surface of the display's size in headless
// runs. Both draw the same display tree with the same renderer code, so a headless
// screenshot is what the window shows.
//
// A frame is drawn only where it differs from the last one: the tree's drawing steps are
// recorded and compared, and a frame with no change is neither drawn nor presented. With a
// graphics card the window composites every changed frame whole; headless, and in a window
// whose renderer is software, the frame persists in memory, only its damaged rectangles are
// painted again, and only they are presented.
#pragma once
#include "platform/core/outward_log.hpp"
#include "platform/display/content_area.hpp"
#include "platform/display/stage.hpp"
#include "platform/sdl/font_library.hpp"
#include "platform/sdl/frame_stats.hpp"
#include "platform/sdl/image_library.hpp"
#include "platform/sdl/kept_base.hpp"
#include "platform/sdl/sdl_painter.hpp"
#include "platform/sdl/surface_painter.hpp"

#include <memory>
#include <string>
#include <vector>

namespace fg {

class Screen {
public:
    // Throws std::runtime_error with SDL's reason when no window can be made.
    Screen(bool headless, int display_width, int display_height, ContentArea area, std::string resource_dir,
           OutwardLog& log);
    ~Screen();
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    // Draws and presents what changed since the last frame; false when nothing did.
    bool render(Stage& stage);
    // The next frame is drawn whole, from nothing kept (the window was uncovered, or a test
    // wants a full redraw).
    void invalidate()
    {
        m_whole = true;
        m_base.forget();
        m_alike_before = 0;
    }
    // The current frame at the display's size, opaque.
    SurfacePtr capture();
    // Writes the current frame as a PNG of the display's size; false with a reason on failure.
    bool screenshot(const std::string& path, std::string& error);
    // The window changed size: re-letterbox the content area.
    void resize(int display_width, int display_height);
    void toggle_fullscreen();
    // The graphics device was lost and is back (a browser's WebGL context, say): the
    // renderer is made again and every picture uploaded anew at the next frame.
    void reset_renderer();
    // More picture files arrived: the pictures are loaded again and the next frame drawn whole.
    void reload_pictures()
    {
        m_images->forget();
        m_whole = true;
    }
    // Pictures come after the start (a browser fetches them after the first frame): one
    // not there yet draws as nothing until it comes (see ImageLibrary::expect_later).
    void expect_pictures_later(bool coming) { m_images->expect_later(coming); }
    // Readies what drawing the image so would need, ahead of its first drawing (see
    // PicturePainter::prepare_image); between frames only.
    void prepare_image(const std::string& path, const std::optional<Rect>& source, double width, double height,
                       const Affine& world)
    {
        painter().prepare_image(path, source, width, height, world);
    }
    // A point in display pixels to content units.
    Point to_content(double pixel_x, double pixel_y) const;

    FontLibrary& fonts() { return *m_fonts; }
    ImageLibrary& images() { return *m_images; }
    // Null in headless runs.
    SDL_Window* window() const { return m_window; }
    const Letterbox& box() const { return m_box; }
    int display_width() const { return m_width; }
    int display_height() const { return m_height; }
    // True where the frame is painted by the processor and presented by rectangles.
    bool painted_in_memory() const { return m_frame != nullptr; }
    FrameStats& stats() { return m_stats; }
    // The damaged rectangles of the last frame drawn.
    const std::vector<SDL_Rect>& damage() const { return m_damage; }
    // How many of the last frame's lowest steps came from the kept base, not painted again.
    std::size_t steps_from_base() const { return m_from_base; }

private:
    void open_window(int display_width, int display_height);
    bool make_renderer(bool chosen);
    void make_frame(int width, int height);
    PicturePainter& painter();
    void draw_content(Painter& painter, Stage& stage) const;
    // `steady`: how many of the lowest steps were alike in this frame and the two before.
    void paint_in_memory(std::size_t steady);
    // Paints the lowest `count` steps into the base, everywhere.
    void paint_base(std::size_t count);
    // Paints the steps recorded last, or walks `stage` again when given.
    void paint_with_renderer(Stage* stage);
#ifdef __EMSCRIPTEN__
    // Paints the steps recorded last inside the damage only, onto what the canvas kept.
    void paint_damage_with_renderer();
#endif
    void present();

    bool m_headless;
    int m_width, m_height;
    ContentArea m_area;
    Letterbox m_box;
    bool m_whole = true;
    std::vector<PaintOp> m_steps, m_steps_before;
    std::vector<SDL_Rect> m_damage;
    KeptBase m_base;
    std::size_t m_alike_before = 0; // lowest steps alike in the last frame and the one before
    std::size_t m_from_base = 0;
    FrameStats m_stats;

    Stage* m_last_stage = nullptr;
    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SurfacePtr m_frame; // headless, or a window with a software renderer: the frame itself
    std::unique_ptr<ImageLibrary> m_images;
    std::unique_ptr<FontLibrary> m_fonts;
    std::unique_ptr<SdlPainter> m_window_painter;
    std::unique_ptr<SurfacePainter> m_frame_painter;
};

} // namespace fg
