// Draws the display tree with an SDL renderer: a window's or an offscreen surface's.
#pragma once
#include "platform/display/painter.hpp"
#include "platform/sdl/font_library.hpp"
#include "platform/sdl/image_library.hpp"
#include "platform/sdl/shape_cache.hpp"
#include "platform/sdl/transform_cache.hpp"

#include <vector>

namespace fg {

class SdlPainter final : public Painter {
public:
    SdlPainter(SDL_Renderer* renderer, ImageLibrary& images, FontLibrary& fonts);
    // Content units to display pixels.
    void set_view(const Affine& view) { m_view = view; }

    void image(const std::string& path, const std::optional<Rect>& source, double width, double height,
               const Affine& world, double alpha) override;
    void rectangle(double width, double height, double corner_radius, const Fill& fill,
                   const std::optional<Color>& stroke, double stroke_width, const Affine& world,
                   double alpha) override;
    void polyline(const std::vector<Point>& points, double width, const Color& color, const Affine& world,
                  double alpha) override;
    void text(const std::string& text, const FontSpec& font, const Fill& fill, const Affine& world,
              double alpha) override;
    void push_clip(const Rect& local, const Affine& world) override;
    void pop_clip() override;

private:
    void draw_texture(const TextureEntry& entry, const SDL_Rect* source, double width, double height,
                      const Affine& pixels, double alpha, Color tint = {});

    SDL_Renderer* m_renderer;
    ImageLibrary& m_images;
    FontLibrary& m_fonts;
    ShapeCache m_shapes;
    TransformCache m_transformed;
    bool m_software;
    Affine m_view;
    std::vector<SDL_Rect> m_clips;
};

} // namespace fg
