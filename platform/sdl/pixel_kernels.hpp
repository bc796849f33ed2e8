// The inner loops of drawing in memory, on premultiplied ARGB8888 pixels: bilinear
// sampling along a row, blending a row over another with an opacity and a tint, and
// blending a colour over a row. Each
// has a portable form and, on x86-64, SSE2 and AVX2 forms chosen once at run time (in the
// browser build, WebAssembly SIMD forms chosen when it is built with -msimd128); all
// forms give the same pixels.
#pragma once
#include <SDL.h>

#include <cstdint>

namespace fg {

// A picture's pixels and the rectangle of them that may be sampled (outside: transparent).
struct SampleSource {
    const Uint32* pixels;
    int stride; // pixels per row
    SDL_Rect rect;
};

// `n` samples at source positions (u, v) + i (du, dv), in 1/65536 pixel, less half a pixel.
using SampleRow = void (*)(const SampleSource& source, std::int64_t u, std::int64_t v, std::int64_t du,
                           std::int64_t dv, int n, Uint32* out);
// dst = src × (tint, opacity) + dst × (1 − its alpha); the tint's channels and the opacity in 0..255.
using BlendRow = void (*)(const Uint32* src, Uint32* dst, int n, Uint32 opacity, Uint32 r, Uint32 g, Uint32 b);
// dst = colour × its alpha + dst × (1 − its alpha), the colour ARGB of straight alpha.
using FillRow = void (*)(Uint32* dst, int n, Uint32 argb);

struct PixelKernels {
    SampleRow sample_row;
    BlendRow blend_row;
    FillRow fill_row;
    const char* name;
};

// The fastest forms this processor runs.
const PixelKernels& pixel_kernels();
// Every form this processor runs, the portable one first (for tests and benchmarks).
int pixel_kernel_count();
const PixelKernels& pixel_kernel(int index);

// A straight-alpha picture in premultiplied form, as the kernels take it.
void premultiply(const Uint32* straight, Uint32* premultiplied, std::size_t count);

} // namespace fg
