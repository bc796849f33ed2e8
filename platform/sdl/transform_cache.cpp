/*
 * Draws textures under a scale or rotation by keeping a ready-made copy of each shape asked for. A
 * draw builds a key from the texture's serial, the source box and the scaled linear terms of the
 * transform; when the map lacks that key, the picture is first resampled into a render-target
 * texture. Position, opacity and tint stay out of the key and are applied at the final blit, so a
 * moving or fading picture keeps its copy. A running pixel count bounds the cache.
 */
#include "platform/sdl/transform_cache.hpp"

#include <algorithm>
#include <cmath>

namespace fg {

namespace {
// 48 × 2^20 is 50,331,648 pixels; at four bytes per ARGB8888 pixel that is 192 MiB of copies.
constexpr long long pixel_budget = 48ll << 20;
// Steps of 1/1024 pixel let transforms that differ by rounding noise share a key: 100.0 and
// 100.0001 both give 102400.
long quantize(double v) { return std::lround(v * 1024); }
} // namespace

TransformCache::Resampled TransformCache::resample(SDL_Renderer* renderer, const TextureEntry& entry,
                                                   const SDL_Rect* source, double width, double height,
                                                   const Affine& m)
{
    // The linear part only: where the picture lands is applied at each draw.
    const Affine linear{m.a, m.b, m.c, m.d, 0, 0};
    // The corners go round the box in order; the triangle indices and texture coordinates below
    // rely on that order.
    const Point corners[4] = {linear.apply({0, 0}), linear.apply({width, 0}), linear.apply({width, height}),
                              linear.apply({0, height})};
    double x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const Point& p : corners) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    Resampled out;
    // Rounding outwards to whole pixels keeps the edges inside the texture: x from -3.4 to 10.2
    // gives offset -4 and width 11 + 4 = 15.
    out.offset_x = std::floor(x0);
    out.offset_y = std::floor(y0);
    out.width = std::max(1, static_cast<int>(std::ceil(x1) - out.offset_x));
    out.height = std::max(1, static_cast<int>(std::ceil(y1) - out.offset_y));
    out.texture.reset(
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, out.width, out.height));
    if (!out.texture)
        return out;
    // Resampling happens in the middle of a frame, so the caller's target and clip are noted here
    // and put back at the end.
    SDL_Texture* previous = SDL_GetRenderTarget(renderer);
    SDL_Rect clip;
    const bool clipped = SDL_RenderIsClipEnabled(renderer);
    SDL_RenderGetClipRect(renderer, &clip);
    SDL_SetRenderTarget(renderer, out.texture.get());
    SDL_SetTextureBlendMode(out.texture.get(), SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderClear(renderer);
    SDL_Texture* texture = entry.texture.get();
    // Pixels are copied with their alpha as it is. Blending onto the transparent ground would
    // multiply the colour by alpha here and again when the copy is drawn, darkening soft edges.
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureAlphaMod(texture, 255);
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    if (linear.axis_aligned()) {
        const SDL_FRect dst{float(-out.offset_x), float(-out.offset_y), float(m.a * width), float(m.d * height)};
        SDL_RenderCopyF(renderer, texture, source, &dst);
    } else {
        // SDL_RenderGeometry takes texture coordinates from 0 to 1: a source at x 50, 100 wide, in
        // a 200-wide texture spans 0.25 to 0.75.
        const double u0 = source ? double(source->x) / entry.width : 0;
        const double v0 = source ? double(source->y) / entry.height : 0;
        const double u1 = source ? double(source->x + source->w) / entry.width : 1;
        const double v1 = source ? double(source->y + source->h) / entry.height : 1;
        const float us[4] = {float(u0), float(u1), float(u1), float(u0)};
        const float vs[4] = {float(v0), float(v0), float(v1), float(v1)};
        SDL_Vertex vertices[4];
        for (int i = 0; i < 4; ++i)
            vertices[i] = {{float(corners[i].x - out.offset_x), float(corners[i].y - out.offset_y)},
                           {255, 255, 255, 255},
                           {us[i], vs[i]}};
        // Two triangles sharing the diagonal from corner 0 to corner 2 cover the box.
        const int indices[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(renderer, texture, vertices, 4, indices, 6);
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetRenderTarget(renderer, previous);
    SDL_RenderSetClipRect(renderer, clipped ? &clip : nullptr);
    SDL_SetTextureBlendMode(out.texture.get(), SDL_BLENDMODE_BLEND);
    return out;
}

void TransformCache::draw(SDL_Renderer* renderer, const TextureEntry& entry, const SDL_Rect* source, double width,
                          double height, const Affine& m, SDL_Color modulate)
{
    const SDL_Rect none{0, 0, 0, 0};
    const SDL_Rect& s = source ? *source : none;
    // The serial stands in for the texture's address, which SDL may reuse. Scale is multiplied by
    // size, as the result's extent is what matters.
    const Key key{entry.serial, s.x, s.y, s.w, s.h, quantize(m.a * width), quantize(m.b * width),
                  quantize(m.c * height), quantize(m.d * height)};
    auto it = m_entries.find(key);
    if (it == m_entries.end()) {
        Resampled made = resample(renderer, entry, source, width, height, m);
        m_pixels += static_cast<long long>(made.width) * made.height;
        // The new copy is not in the map yet, so it survives the clearing and the count starts
        // again from it alone.
        if (m_pixels > pixel_budget) {
            m_entries.clear();
            m_pixels = static_cast<long long>(made.width) * made.height;
        }
        it = m_entries.emplace(key, std::move(made)).first;
    }
    const Resampled& r = it->second;
    if (!r.texture)
        return;
    SDL_SetTextureAlphaMod(r.texture.get(), modulate.a);
    SDL_SetTextureColorMod(r.texture.get(), modulate.r, modulate.g, modulate.b);
    // The position is rounded to whole pixels and the size is the copy's own, so this blit does no
    // scaling.
    const SDL_Rect dst{static_cast<int>(std::lround(m.tx + r.offset_x)), static_cast<int>(std::lround(m.ty + r.offset_y)),
                       r.width, r.height};
    SDL_RenderCopy(renderer, r.texture.get(), nullptr, &dst);
}

} // namespace fg
