#include "platform/sdl/sdl_painter.hpp"

#include <algorithm>
#include <cmath>

namespace fg {

namespace {

Uint8 byte(double v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); }

} // namespace

SdlPainter::SdlPainter(SDL_Renderer* renderer, ImageLibrary& images, FontLibrary& fonts)
    : m_renderer(renderer), m_images(images), m_fonts(fonts)
{
    SDL_RendererInfo info;
    m_software = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

void SdlPainter::draw_texture(const TextureEntry& entry, const SDL_Rect* source, double width, double height,
                              const Affine& m, double alpha, Color tint)
{
    SDL_Texture* texture = entry.texture.get();
    if (!texture)
        return;
    const bool unscaled = m.axis_aligned() && std::abs(m.a * width - (source ? source->w : entry.width)) < 0.5 &&
                          std::abs(m.d * height - (source ? source->h : entry.height)) < 0.5;
    if (m_software && !unscaled) {
        m_transformed.draw(m_renderer, entry, source, width, height, m,
                           SDL_Color{byte(tint.r), byte(tint.g), byte(tint.b), byte(alpha * tint.a)});
        return;
    }
    if (m.axis_aligned()) {
        const SDL_FRect dst{float(m.tx), float(m.ty), float(m.a * width), float(m.d * height)};
        SDL_SetTextureAlphaMod(texture, byte(alpha * tint.a));
        SDL_SetTextureColorMod(texture, byte(tint.r), byte(tint.g), byte(tint.b));
        SDL_RenderCopyF(m_renderer, texture, source, &dst);
        return;
    }
    const double u0 = source ? double(source->x) / entry.width : 0, v0 = source ? double(source->y) / entry.height : 0;
    const double u1 = source ? double(source->x + source->w) / entry.width : 1;
    const double v1 = source ? double(source->y + source->h) / entry.height : 1;
    const SDL_Color color{byte(tint.r), byte(tint.g), byte(tint.b), byte(alpha * tint.a)};
    const Point corners[4] = {m.apply({0, 0}), m.apply({width, 0}), m.apply({width, height}), m.apply({0, height})};
    const float us[4] = {float(u0), float(u1), float(u1), float(u0)}, vs[4] = {float(v0), float(v0), float(v1), float(v1)};
    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i)
        vertices[i] = {{float(corners[i].x), float(corners[i].y)}, color, {us[i], vs[i]}};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_SetTextureAlphaMod(texture, 255);
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_RenderGeometry(m_renderer, texture, vertices, 4, indices, 6);
}

void SdlPainter::image(const std::string& path, const std::optional<Rect>& source, double width, double height,
                       const Affine& world, double alpha)
{
    const TextureEntry& entry = m_images.get(path);
    SDL_Rect src;
    const bool cut = source && entry.pixel_scale > 0;
    if (cut) {
        const double s = entry.pixel_scale;
        src = {int(std::lround(source->x * s)), int(std::lround(source->y * s)), int(std::lround(source->width * s)),
               int(std::lround(source->height * s))};
    }
    draw_texture(entry, cut ? &src : nullptr, width, height, m_view * world, alpha);
}

void SdlPainter::rectangle(double width, double height, double corner_radius, const Fill& fill,
                           const std::optional<Color>& stroke, double stroke_width, const Affine& world, double alpha)
{
    const Affine m = m_view * world;
    if (m.axis_aligned() && corner_radius <= 0 && !stroke && !fill.bottom) {
        const SDL_FRect box{float(m.tx), float(m.ty), float(m.a * width), float(m.d * height)};
        SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(m_renderer, byte(fill.top.r), byte(fill.top.g), byte(fill.top.b),
                               byte(fill.top.a * alpha));
        SDL_RenderFillRectF(m_renderer, &box);
        return;
    }
    // Drawn at the size it shows, so the edges stay crisp at any zoom.
    const double sx = m.x_scale(), sy = m.y_scale();
    const int pw = std::max(1, int(std::lround(width * sx))), ph = std::max(1, int(std::lround(height * sy)));
    const double s = std::min(sx, sy);
    const TextureEntry& entry =
        m_shapes.rectangle(m_renderer, pw, ph, corner_radius * s, fill, stroke, stroke_width * s);
    draw_texture(entry, nullptr, width, height, m, alpha);
}

void SdlPainter::polyline(const std::vector<Point>& points, double width, const Color& color, const Affine& world,
                          double alpha)
{
    if (points.size() < 2)
        return;
    const Affine m = m_view * world;
    std::vector<Point> pixels;
    pixels.reserve(points.size());
    for (const Point& p : points)
        pixels.push_back(m.apply(p));
    Point origin;
    const TextureEntry& entry =
        m_shapes.polyline(m_renderer, pixels, width * std::min(m.x_scale(), m.y_scale()), {1, 1, 1, 1}, origin);
    draw_texture(entry, nullptr, entry.width, entry.height, Affine{1, 0, 0, 1, origin.x, origin.y}, alpha, color);
}

void SdlPainter::text(const std::string& text, const FontSpec& font, const Fill& fill, const Affine& world,
                      double alpha)
{
    const Affine m = m_view * world;
    const TextureEntry* entry = m_fonts.texture(m_renderer, text, font, fill, std::min(m.x_scale(), m.y_scale()));
    if (!entry)
        return;
    const double s = entry->pixel_scale;
    draw_texture(*entry, nullptr, entry->width / s, entry->height / s, m, alpha);
}

void SdlPainter::push_clip(const Rect& local, const Affine& world)
{
    const Affine m = m_view * world;
    const Point a = m.apply({local.x, local.y}), b = m.apply({local.x + local.width, local.y + local.height});
    SDL_Rect clip{int(std::floor(std::min(a.x, b.x))), int(std::floor(std::min(a.y, b.y))),
                  int(std::ceil(std::abs(b.x - a.x))), int(std::ceil(std::abs(b.y - a.y)))};
    if (!m_clips.empty()) {
        SDL_Rect both;
        if (!SDL_IntersectRect(&clip, &m_clips.back(), &both))
            both = {clip.x, clip.y, 0, 0};
        clip = both;
    }
    m_clips.push_back(clip);
    SDL_RenderSetClipRect(m_renderer, &clip);
}

void SdlPainter::pop_clip()
{
    if (!m_clips.empty())
        m_clips.pop_back();
    SDL_RenderSetClipRect(m_renderer, m_clips.empty() ? nullptr : &m_clips.back());
}

} // namespace fg
