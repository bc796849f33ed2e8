// The part of painting both renderers share: every draw call of the display tree becomes a
// picture (decoded image, rendered text or shape) drawn under a pixel transform, or a
// plain rectangle fill; clipping is kept as a stack of pixel rectangles. A pass over the
// tree records these steps (to find what changed); the steps recorded are then painted,
// everywhere or only inside the damaged rectangles, without walking the tree again. A pass
// that paints as it walks remains for reading a frame back.
#pragma once
#include "platform/display/painter.hpp"
#include "platform/sdl/font_library.hpp"
#include "platform/sdl/image_library.hpp"
#include "platform/sdl/paint_op.hpp"
#include "platform/sdl/shape_cache.hpp"

#include <span>
#include <vector>

namespace fg {

class PicturePainter : public Painter {
public:
    PicturePainter(ImageLibrary& images, FontLibrary& fonts) : m_images(images), m_fonts(fonts) {}
    // Content units to display pixels.
    void set_view(const Affine& view) { m_view = view; }
    // The next pass records its steps into `into` and paints nothing. It starts a frame: the
    // shapes and texts kept may be forgotten here, and only here.
    void record_into(std::vector<PaintOp>& into);
    // The next pass paints, only inside `damage` (all of it when null).
    void paint_within(const std::vector<SDL_Rect>* damage);
    // Paints steps recorded since the last record_into, only inside `damage` (all of it
    // when null).
    void paint_steps(std::span<const PaintOp> steps, const std::vector<SDL_Rect>* damage);

    void image(const std::string& path, const std::optional<Rect>& source, double width, double height,
               const Affine& world, double alpha) final;
    void rectangle(double width, double height, double corner_radius, const Fill& fill,
                   const std::optional<Color>& stroke, double stroke_width, const Affine& world, double alpha) final;
    void polyline(const std::vector<Point>& points, double width, const Color& color, const Affine& world,
                  double alpha) final;
    void text(const std::string& text, const FontSpec& font, const Fill& fill, const Affine& world,
              double alpha) final;
    void push_clip(const Rect& local, const Affine& world) final;
    void pop_clip() final;
    // Readies what drawing the image so would need, ahead of its first drawing (a browser,
    // in a frame with nothing to draw), and draws nothing.
    void prepare_image(const std::string& path, const std::optional<Rect>& source, double width, double height,
                       const Affine& world);

protected:
    // `source` in picture pixels (null: all of it), into a box of width × height local
    // units under the pixel transform `m`.
    virtual void draw_picture(const Picture& picture, const SDL_Rect* source, double width, double height,
                              const Affine& m, double alpha, Color tint) = 0;
    virtual void fill(const SDL_FRect& box, Color color, double alpha) = 0;
    virtual void clip_changed(const SDL_Rect* clip) = 0;
    // What `prepare_image` readies of a picture drawn as `draw_picture` takes it: nothing
    // unless a painter keeps something made for it.
    virtual void prepare_picture(const Picture&, const SDL_Rect* /*source*/, double /*width*/, double /*height*/,
                                 const Affine& /*m*/)
    {
    }

private:
    // `source` (content units) in the picture's pixels, into `pixels`; false: all of it.
    static bool source_pixels(const Picture& picture, const std::optional<Rect>& source, SDL_Rect& pixels);
    void submit(const Picture& picture, const SDL_Rect* source, double width, double height, const Affine& m,
                double alpha, Color tint);
    void submit_fill(const SDL_FRect& box, Color color, double alpha);
    // Paints one step, once for each damaged rectangle it reaches.
    template <class Draw> void paint(const SDL_Rect& bounds, Draw draw);
    // Paints one step, clipped to `clip`, once for each damaged rectangle that `reach` meets.
    template <class Draw> void paint_reach(const SDL_Rect& reach, const SDL_Rect& clip, Draw draw);
    const SDL_Rect& current_clip() const { return m_clips.empty() ? unclipped : m_clips.back(); }
    void apply_clip(const SDL_Rect& clip);

    ImageLibrary& m_images;
    FontLibrary& m_fonts;
    ShapeCache m_shapes;
    Affine m_view;
    std::vector<SDL_Rect> m_clips;
    std::vector<PaintOp>* m_record = nullptr;
    const std::vector<SDL_Rect>* m_damage = nullptr;
    std::optional<SDL_Rect> m_applied; // the clip last handed to clip_changed (unclipped: none)
};

} // namespace fg
