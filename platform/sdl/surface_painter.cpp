#include "platform/sdl/surface_painter.hpp"

#include <algorithm>
#include <cmath>

namespace fg {

namespace {
constexpr long long resampled_budget = 48ll << 20; // pixels kept before the cache starts over
Uint8 byte(double v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); }
long quantize(double v) { return std::lround(v * 1024); }
} // namespace

SurfacePainter::Key SurfacePainter::key_of(const Picture& picture, const SDL_Rect& source, double width,
                                           double height, const Affine& m)
{
    return {picture.serial, source.x, source.y, source.w, source.h, quantize(m.a * width),
            quantize(m.b * width), quantize(m.c * height), quantize(m.d * height)};
}

const Resampled& SurfacePainter::resampled(const Key& key, const Picture& picture, const SDL_Rect& source,
                                           double width, double height, const Affine& m)
{
    auto it = m_resampled.find(key);
    if (it != m_resampled.end())
        return it->second;
    Resampled made = resample(*picture.surface, source, width, height, m);
    const long long pixels = made.surface ? static_cast<long long>(made.surface->w) * made.surface->h : 0;
    if (m_resampled_pixels + pixels > resampled_budget) {
        m_resampled.clear();
        m_resampled_pixels = 0;
    }
    m_resampled_pixels += pixels;
    return m_resampled.emplace(key, std::move(made)).first->second;
}

void SurfacePainter::draw_picture(const Picture& picture, const SDL_Rect* source, double width, double height,
                                  const Affine& m, double alpha, Color tint)
{
    if (!picture.surface)
        return;
    const SDL_Rect src = source ? *source : SDL_Rect{0, 0, picture.width(), picture.height()};
    const Modulate mod{byte(tint.r), byte(tint.g), byte(tint.b), byte(alpha * tint.a)};
    const bool unscaled = m.axis_aligned() && std::abs(m.a * width - src.w) < 0.5 && std::abs(m.d * height - src.h) < 0.5;
    if (unscaled && src.x == 0 && src.y == 0 && src.w == picture.width() && src.h == picture.height()) {
        blend(*picture.surface, m_target, int(std::lround(m.tx)), int(std::lround(m.ty)), m_clip, mod);
        return;
    }
    const Key key = key_of(picture, src, width, height, m);
    m_drawn.insert(key);
    if (!m_drawn_before.count(key) && !m_resampled.count(key)) {
        draw_transformed(*picture.surface, src, width, height, m, m_target, m_clip, mod);
        return;
    }
    const Resampled& r = resampled(key, picture, src, width, height, m);
    if (r.surface)
        blend(*r.surface, m_target, int(std::lround(m.tx)) + r.offset_x, int(std::lround(m.ty)) + r.offset_y, m_clip,
              mod);
}

void SurfacePainter::fill(const SDL_FRect& box, Color color, double alpha)
{
    const SDL_Rect pixels{int(std::lround(box.x)), int(std::lround(box.y)), int(std::lround(box.x + box.w)) - int(std::lround(box.x)),
                          int(std::lround(box.y + box.h)) - int(std::lround(box.y))};
    const Uint32 argb = (Uint32(byte(color.a * alpha)) << 24) | (Uint32(byte(color.r)) << 16) |
                        (Uint32(byte(color.g)) << 8) | Uint32(byte(color.b));
    blend_fill(m_target, pixels, m_clip, argb);
}

void SurfacePainter::clear(Uint32 argb)
{
    SDL_FillRect(&m_target, nullptr, argb);
    m_drawn_before.swap(m_drawn);
    m_drawn.clear();
}

void SurfacePainter::clip_changed(const SDL_Rect* clip) { m_clip = clip ? *clip : SDL_Rect{0, 0, m_target.w, m_target.h}; }

} // namespace fg
