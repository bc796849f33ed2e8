// Pixels made from samples taken on a grid twice as coarse each way, by fixed bilinear
// weights: each pixel is three quarters its nearest sample and a quarter the next one, down
// and then across, in premultiplied ARGB8888. A portable form and, on x86-64, SSE2 and AVX2
// forms (chosen once at run time) that give the same pixels.
#pragma once
#include <SDL.h>

namespace fg {

// `near` and `far` are rows of n + 2 coarse samples (the row nearest the pixels' row and the
// one beyond it), their first sample the one left of the first pair of pixels; `out` takes
// 2n pixels: each coarse sample from the second to the last but one spreads to two pixels.
using SpreadRow = void (*)(const Uint32* near, const Uint32* far, int n, Uint32* out);

struct SpreadKernel {
    SpreadRow spread_row;
    const char* name;
};

// The fastest form this processor runs.
const SpreadKernel& spread_kernel();
// Every form this processor runs, the portable one first (for tests and benchmarks).
int spread_kernel_count();
const SpreadKernel& spread_kernel(int index);

} // namespace fg
