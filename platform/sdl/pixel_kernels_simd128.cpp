#include "platform/sdl/pixel_kernels_simd128.hpp"

#include <wasm_simd128.h>

#include <cstddef>

namespace fg {

namespace {

// As in the portable forms: positions in 1/65536 pixel, weights in 1/128 pixel.
constexpr int position_shift = 9;
constexpr int weight_bits = 7;
constexpr int one = 1 << weight_bits;

inline Uint32 div255(Uint32 x) { return (x + 1 + (x >> 8)) >> 8; }

// One sample's four channels in 32-bit lanes, from its neighbour pairs (`top` and `bottom`,
// two pixels each, in the low or high half of their vectors) and its weights, each pair of
// weights in one 32-bit lane for the dot product.
template <int half>
inline v128_t one_sample(v128_t top, v128_t bottom, v128_t wt, v128_t wb)
{
    constexpr int o = 8 * half;
    const v128_t zero = wasm_i32x4_splat(0);
    // Each channel of the left pixel beside the same channel of the right one, in 16 bits.
    const v128_t t = wasm_i8x16_shuffle(top, zero, o, 16, o + 4, 16, o + 1, 16, o + 5, 16, o + 2, 16, o + 6, 16,
                                        o + 3, 16, o + 7, 16);
    const v128_t b = wasm_i8x16_shuffle(bottom, zero, o, 16, o + 4, 16, o + 1, 16, o + 5, 16, o + 2, 16, o + 6, 16,
                                        o + 3, 16, o + 7, 16);
    const v128_t sum = wasm_i32x4_add(wasm_i32x4_dot_i16x8(t, wt), wasm_i32x4_dot_i16x8(b, wb));
    return wasm_i32x4_shr(wasm_i32x4_add(sum, wasm_i32x4_splat(1 << 13)), 14);
}

template <int lane>
inline v128_t lane_of(v128_t v)
{
    return wasm_i32x4_shuffle(v, v, lane, lane, lane, lane);
}

// Four samples at once where all their neighbours lie inside the source; false otherwise.
inline bool four_samples(const SampleSource& s, std::int64_t u, std::int64_t v, std::int64_t du, std::int64_t dv,
                         Uint32* out)
{
    constexpr std::int64_t low = -(std::int64_t(1) << 30), high = std::int64_t(1) << 30;
    const std::int64_t ends[4] = {u, u + 3 * du, v, v + 3 * dv};
    for (std::int64_t p : ends)
        if (p < low || p >= high)
            return false;
    const v128_t steps = wasm_i32x4_make(0, 1, 2, 3);
    const v128_t fx =
        wasm_i32x4_shr(wasm_i32x4_add(wasm_i32x4_splat(int(u)), wasm_i32x4_mul(steps, wasm_i32x4_splat(int(du)))),
                       position_shift);
    const v128_t fy =
        wasm_i32x4_shr(wasm_i32x4_add(wasm_i32x4_splat(int(v)), wasm_i32x4_mul(steps, wasm_i32x4_splat(int(dv)))),
                       position_shift);
    const v128_t x0 = wasm_i32x4_shr(fx, weight_bits), y0 = wasm_i32x4_shr(fy, weight_bits);
    const SDL_Rect& r = s.rect;
    const v128_t outside =
        wasm_v128_or(wasm_v128_or(wasm_i32x4_lt(x0, wasm_i32x4_splat(r.x)), wasm_i32x4_lt(y0, wasm_i32x4_splat(r.y))),
                     wasm_v128_or(wasm_i32x4_gt(x0, wasm_i32x4_splat(r.x + r.w - 2)),
                                  wasm_i32x4_gt(y0, wasm_i32x4_splat(r.y + r.h - 2))));
    if (wasm_v128_any_true(outside))
        return false;
    const v128_t index = wasm_i32x4_add(wasm_i32x4_mul(y0, wasm_i32x4_splat(s.stride)), x0);
    const int at[4] = {wasm_i32x4_extract_lane(index, 0), wasm_i32x4_extract_lane(index, 1),
                       wasm_i32x4_extract_lane(index, 2), wasm_i32x4_extract_lane(index, 3)};
    // Each neighbour pair lies side by side in memory: one 64-bit load, two samples' pairs
    // to a vector.
    const Uint32* top = s.pixels;
    const Uint32* bottom = s.pixels + s.stride;
    auto pairs = [](const Uint32* row, int a, int b) {
        return wasm_v128_load64_lane(row + b, wasm_v128_load64_zero(row + a), 1);
    };
    const v128_t t01 = pairs(top, at[0], at[1]), t23 = pairs(top, at[2], at[3]);
    const v128_t b01 = pairs(bottom, at[0], at[1]), b23 = pairs(bottom, at[2], at[3]);
    const v128_t mask = wasm_i32x4_splat(one - 1), whole = wasm_i32x4_splat(one);
    const v128_t tx = wasm_v128_and(fx, mask), ty = wasm_v128_and(fy, mask);
    const v128_t ux = wasm_i32x4_sub(whole, tx), uy = wasm_i32x4_sub(whole, ty);
    // The weights (each below 1 << 15) of the left neighbours in the low halves of the
    // lanes, of the right ones in the high halves.
    const v128_t wt = wasm_v128_or(wasm_i32x4_mul(ux, uy), wasm_i32x4_shl(wasm_i32x4_mul(tx, uy), 16));
    const v128_t wb = wasm_v128_or(wasm_i32x4_mul(ux, ty), wasm_i32x4_shl(wasm_i32x4_mul(tx, ty), 16));
    const v128_t s0 = one_sample<0>(t01, b01, lane_of<0>(wt), lane_of<0>(wb));
    const v128_t s1 = one_sample<1>(t01, b01, lane_of<1>(wt), lane_of<1>(wb));
    const v128_t s2 = one_sample<0>(t23, b23, lane_of<2>(wt), lane_of<2>(wb));
    const v128_t s3 = one_sample<1>(t23, b23, lane_of<3>(wt), lane_of<3>(wb));
    const v128_t pixels = wasm_u8x16_narrow_i16x8(wasm_i16x8_narrow_i32x4(s0, s1), wasm_i16x8_narrow_i32x4(s2, s3));
    wasm_v128_store(out, pixels);
    return true;
}

void sample_row_simd128(const SampleSource& s, std::int64_t u, std::int64_t v, std::int64_t du, std::int64_t dv, int n,
                        Uint32* out)
{
    const SampleRow portable = pixel_kernel(0).sample_row;
    int i = 0;
    for (; i + 4 <= n; i += 4, u += 4 * du, v += 4 * dv)
        if (!four_samples(s, u, v, du, dv, out + i))
            portable(s, u, v, du, dv, 4, out + i); // at the edges
    if (i < n)
        portable(s, u, v, du, dv, n - i, out + i);
}

// (x + 1 + (x >> 8)) >> 8 on 16-bit lanes: x / 255 rounded, for x up to 255 × 255.
inline v128_t div255_words(v128_t x)
{
    return wasm_u16x8_shr(wasm_i16x8_add(wasm_i16x8_add(x, wasm_i16x8_splat(1)), wasm_u16x8_shr(x, 8)), 8);
}

// Two pixels on 16-bit lanes: s × m + d × (255 − that alpha).
inline v128_t blend_words(v128_t s, v128_t d, v128_t m)
{
    const v128_t sm = div255_words(wasm_i16x8_mul(s, m));
    const v128_t alpha = wasm_i16x8_shuffle(sm, sm, 3, 3, 3, 3, 7, 7, 7, 7);
    return wasm_u16x8_add_sat(sm, div255_words(wasm_i16x8_mul(d, wasm_i16x8_sub(wasm_i16x8_splat(255), alpha))));
}

void blend_row_simd128(const Uint32* src, Uint32* dst, int n, Uint32 opacity, Uint32 r, Uint32 g, Uint32 b)
{
    const auto mb = std::int16_t(div255(b * opacity)), mg = std::int16_t(div255(g * opacity)),
               mr = std::int16_t(div255(r * opacity)), ma = std::int16_t(opacity);
    const v128_t m = wasm_i16x8_make(mb, mg, mr, ma, mb, mg, mr, ma);
    const bool plain = opacity == 255 && r == 255 && g == 255 && b == 255;
    const v128_t alphas = wasm_i32x4_splat(int(0xFF000000u));
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const v128_t s = wasm_v128_load(src + i);
        // Transparent pixels leave the target as it is; opaque ones drawn plainly replace it.
        if (!wasm_v128_any_true(s))
            continue;
        if (plain && wasm_i32x4_all_true(wasm_i32x4_eq(wasm_v128_and(s, alphas), alphas))) {
            wasm_v128_store(dst + i, s);
            continue;
        }
        const v128_t d = wasm_v128_load(dst + i);
        const v128_t low = blend_words(wasm_u16x8_extend_low_u8x16(s), wasm_u16x8_extend_low_u8x16(d), m);
        const v128_t high = blend_words(wasm_u16x8_extend_high_u8x16(s), wasm_u16x8_extend_high_u8x16(d), m);
        wasm_v128_store(dst + i, wasm_u8x16_narrow_i16x8(low, high));
    }
    if (i < n)
        pixel_kernel(0).blend_row(src + i, dst + i, n - i, opacity, r, g, b);
}

void fill_row_simd128(Uint32* dst, int n, Uint32 argb)
{
    const Uint32 sa = argb >> 24, inv = 255 - sa;
    const auto kb = std::int16_t((argb & 0xFF) * sa), kg = std::int16_t(((argb >> 8) & 0xFF) * sa),
               kr = std::int16_t(((argb >> 16) & 0xFF) * sa);
    // Each channel: (colour × alpha + it × (1 − alpha)) / 255; alpha: alpha + its own × (1 − alpha) / 255.
    const v128_t k = wasm_i16x8_make(kb, kg, kr, 0, kb, kg, kr, 0);
    const v128_t a = wasm_i16x8_make(0, 0, 0, std::int16_t(sa), 0, 0, 0, std::int16_t(sa));
    const v128_t rest = wasm_i16x8_splat(std::int16_t(inv));
    auto words = [&](v128_t d) { return wasm_i16x8_add(div255_words(wasm_i16x8_add(k, wasm_i16x8_mul(d, rest))), a); };
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const v128_t d = wasm_v128_load(dst + i);
        wasm_v128_store(dst + i, wasm_u8x16_narrow_i16x8(words(wasm_u16x8_extend_low_u8x16(d)),
                                                         words(wasm_u16x8_extend_high_u8x16(d))));
    }
    if (i < n)
        pixel_kernel(0).fill_row(dst + i, n - i, argb);
}

} // namespace

const PixelKernels& simd128_kernels()
{
    static const PixelKernels kernels{sample_row_simd128, blend_row_simd128, fill_row_simd128, "simd128"};
    return kernels;
}

} // namespace fg
