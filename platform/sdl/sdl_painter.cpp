/*
 * Draws pictures through SDL's renderer by keeping one texture for each picture serial. A drawing
 * call asks for the texture, which is uploaded on first use and stamped with the current frame,
 * then copies it to a rectangle or, under any other transform, draws it as two triangles. The
 * stamps are compared with the frame counter when textures are let go, so begin_frame must run
 * once a frame.
 */
#include "platform/sdl/sdl_painter.hpp"

#include <algorithm>
#include <cmath>

namespace fg {

namespace {
// Clamping comes first so that a value out of range cannot wrap round in the byte; 0.5 becomes
// 128.
Uint8 byte(double v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); }
} // namespace

constexpr std::size_t many_textures = 1500;

void SdlPainter::forget_unused()
{
    // Whatever this frame or the last one drew stays: in frame 10 a stamp of 9 is kept and one of
    // 8 goes.
    std::erase_if(m_textures, [this](const auto& entry) { return entry.second.frame + 1 < m_frame; });
}

SDL_Texture* SdlPainter::texture(const Picture& picture)
{
    auto it = m_textures.find(picture.serial);
    if (it != m_textures.end()) {
        it->second.frame = m_frame;
        return it->second.texture.get();
    }
    // The number starts a clearing and is no ceiling: if all the textures are recent, the map
    // grows past it.
    if (m_textures.size() >= many_textures)
        forget_unused();
    const SurfacePtr straight = picture.straight();
    TexturePtr made(straight ? SDL_CreateTextureFromSurface(m_renderer, straight.get()) : nullptr);
    if (made) {
        SDL_SetTextureBlendMode(made.get(), SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(made.get(), SDL_ScaleModeLinear);
    }
    // A failed upload is stored as null too, so it is not tried again at each drawing while its
    // entry lasts.
    return m_textures.emplace(picture.serial, Uploaded{std::move(made), m_frame}).first->second.texture.get();
}

void SdlPainter::draw_picture(const Picture& picture, const SDL_Rect* source, double width, double height,
                              const Affine& m, double alpha, Color tint)
{
    SDL_Texture* t = texture(picture);
    if (!t)
        return;
    if (m.axis_aligned()) {
        const SDL_FRect dst{float(m.tx), float(m.ty), float(m.a * width), float(m.d * height)};
        SDL_SetTextureAlphaMod(t, byte(alpha * tint.a));
        SDL_SetTextureColorMod(t, byte(tint.r), byte(tint.g), byte(tint.b));
        SDL_RenderCopyF(m_renderer, t, source, &dst);
        return;
    }
    const double w = picture.width(), h = picture.height();
    // Texture coordinates are fractions of the whole picture: a source at x 10, 20 wide, in a
    // picture 40 wide runs from 0.25 to 0.75.
    const double u0 = source ? source->x / w : 0, v0 = source ? source->y / h : 0;
    const double u1 = source ? (source->x + source->w) / w : 1, v1 = source ? (source->y + source->h) / h : 1;
    const SDL_Color color{byte(tint.r), byte(tint.g), byte(tint.b), byte(alpha * tint.a)};
    const Point corners[4] = {m.apply({0, 0}), m.apply({width, 0}), m.apply({width, height}), m.apply({0, height})};
    const float us[4] = {float(u0), float(u1), float(u1), float(u0)}, vs[4] = {float(v0), float(v0), float(v1), float(v1)};
    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i)
        vertices[i] = {{float(corners[i].x), float(corners[i].y)}, color, {us[i], vs[i]}};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_SetTextureAlphaMod(t, 255);
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_RenderGeometry(m_renderer, t, vertices, 4, indices, 6);
}

void SdlPainter::fill(const SDL_FRect& box, Color color, double alpha)
{
    // Set at each fill, so that the result does not hang on the blend mode left by other drawing.
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(m_renderer, byte(color.r), byte(color.g), byte(color.b), byte(color.a * alpha));
    SDL_RenderFillRectF(m_renderer, &box);
}

void SdlPainter::clip_changed(const SDL_Rect* clip) { SDL_RenderSetClipRect(m_renderer, clip); }

} // namespace fg
