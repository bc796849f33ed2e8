#include "platform/web/page_canvas.hpp"

#include <emscripten/emscripten.h>

#include <cstdint>

namespace fg {

namespace {

// ARGB8888 in memory is B, G, R, A; the canvas takes R, G, B, A, and opaque.
void to_canvas_order(const SDL_Surface& frame, const SDL_Rect& r, std::vector<std::uint32_t>& out)
{
    out.resize(std::size_t(r.w) * r.h);
    std::uint32_t* to = out.data();
    for (int y = r.y; y < r.y + r.h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const Uint8*>(frame.pixels) + y * frame.pitch);
        for (int x = r.x; x < r.x + r.w; ++x) {
            const std::uint32_t p = row[x];
            *to++ = 0xFF000000u | (p & 0x0000FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
        }
    }
}

} // namespace

void paint_page_canvas(const SDL_Surface& frame, const std::vector<SDL_Rect>& rects)
{
    static std::vector<std::uint32_t> pixels;
    for (const SDL_Rect& r : rects) {
        if (r.w <= 0 || r.h <= 0)
            continue;
        to_canvas_order(frame, r, pixels);
        EM_ASM({
            const canvas = Module.canvas;
            canvas.pageContext = canvas.pageContext || canvas.getContext('2d');
            const image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, $0, $3 * $4 * 4), $3, $4);
            canvas.pageContext.putImageData(image, $1, $2);
        }, pixels.data(), r.x, r.y, r.w, r.h);
    }
}

} // namespace fg
