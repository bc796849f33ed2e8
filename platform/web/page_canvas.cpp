#include "platform/web/page_canvas.hpp"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdint>

namespace fg {

namespace {

// Rows put onto the canvas at a time: the copy in the canvas's byte order is of a band,
// never of a whole frame, which would stay in the wasm memory for good.
constexpr int band_rows = 64;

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

void put_on_canvas(const std::vector<std::uint32_t>& pixels, const SDL_Rect& r)
{
    EM_ASM({
        const canvas = Module.canvas;
        canvas.pageContext = canvas.pageContext || canvas.getContext('2d');
        const image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, $0, $3 * $4 * 4), $3, $4);
        canvas.pageContext.putImageData(image, $1, $2);
    }, pixels.data(), r.x, r.y, r.w, r.h);
}

} // namespace

void paint_page_canvas(const SDL_Surface& frame, const std::vector<SDL_Rect>& rects)
{
    static std::vector<std::uint32_t> pixels;
    for (const SDL_Rect& r : rects) {
        if (r.w <= 0 || r.h <= 0)
            continue;
        for (int y = r.y; y < r.y + r.h; y += band_rows) {
            const SDL_Rect band{r.x, y, r.w, std::min(band_rows, r.y + r.h - y)};
            to_canvas_order(frame, band, pixels);
            put_on_canvas(pixels, band);
        }
    }
}

} // namespace fg
