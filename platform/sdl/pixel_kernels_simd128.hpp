// The drawing kernels in WebAssembly's 128-bit SIMD, for the browser build (compiled with
// -msimd128): the same pixels as the portable forms, four at a time.
#pragma once
#include "platform/sdl/pixel_kernels.hpp"

namespace fg {

const PixelKernels& simd128_kernels();

} // namespace fg
