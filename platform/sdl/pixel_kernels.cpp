#include "platform/sdl/pixel_kernels.hpp"

#include <algorithm>
#include <cstddef>

#if defined(__x86_64__) && defined(__SSE2__)
#define FG_X86_KERNELS 1
#include <immintrin.h>
#endif
#ifdef __wasm_simd128__
#include "platform/sdl/pixel_kernels_simd128.hpp"
#endif

namespace fg {

namespace {

inline Uint32 div255(Uint32 x) { return (x + 1 + (x >> 8)) >> 8; }

// Subpixel positions in 1/128 pixel: the four weights of a sample sum to 1 << 14.
constexpr int position_shift = 9; // 1/65536 to 1/128
constexpr int weight_bits = 7;
constexpr Uint32 one = 1u << weight_bits;

inline Uint32 fetch(const SampleSource& s, int x, int y)
{
    const SDL_Rect& r = s.rect;
    if (x < r.x || y < r.y || x >= r.x + r.w || y >= r.y + r.h)
        return 0;
    return s.pixels[std::ptrdiff_t(y) * s.stride + x];
}

inline bool inside(const SampleSource& s, int x0, int y0)
{
    const SDL_Rect& r = s.rect;
    return x0 >= r.x && y0 >= r.y && x0 + 1 < r.x + r.w && y0 + 1 < r.y + r.h;
}

// The four neighbours of a sample: top left, top right, bottom left, bottom right.
inline void neighbours(const SampleSource& s, int x0, int y0, Uint32 p[4])
{
    if (inside(s, x0, y0)) {
        const Uint32* top = s.pixels + std::ptrdiff_t(y0) * s.stride + x0;
        p[0] = top[0];
        p[1] = top[1];
        p[2] = top[s.stride];
        p[3] = top[s.stride + 1];
        return;
    }
    p[0] = fetch(s, x0, y0);
    p[1] = fetch(s, x0 + 1, y0);
    p[2] = fetch(s, x0, y0 + 1);
    p[3] = fetch(s, x0 + 1, y0 + 1);
}

void sample_row_portable(const SampleSource& s, std::int64_t u, std::int64_t v, std::int64_t du, std::int64_t dv, int n,
                         Uint32* out)
{
    for (int i = 0; i < n; ++i, u += du, v += dv) {
        const int fx = int(u >> position_shift), fy = int(v >> position_shift);
        Uint32 p[4];
        neighbours(s, fx >> weight_bits, fy >> weight_bits, p);
        const Uint32 tx = Uint32(fx) & (one - 1), ty = Uint32(fy) & (one - 1);
        const Uint32 w[4] = {(one - tx) * (one - ty), tx * (one - ty), (one - tx) * ty, tx * ty};
        Uint32 pixel = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            const Uint32 c = ((p[0] >> shift) & 0xFF) * w[0] + ((p[1] >> shift) & 0xFF) * w[1] +
                             ((p[2] >> shift) & 0xFF) * w[2] + ((p[3] >> shift) & 0xFF) * w[3];
            pixel |= ((c + (1u << 13)) >> 14) << shift;
        }
        out[i] = pixel;
    }
}

void blend_row_portable(const Uint32* src, Uint32* dst, int n, Uint32 opacity, Uint32 r, Uint32 g, Uint32 b)
{
    const Uint32 m[4] = {div255(b * opacity), div255(g * opacity), div255(r * opacity), opacity};
    for (int i = 0; i < n; ++i) {
        const Uint32 s = src[i], d = dst[i];
        const Uint32 sa = div255((s >> 24) * m[3]), inv = 255 - sa;
        Uint32 pixel = 0;
        for (int k = 0; k < 4; ++k) {
            const int shift = 8 * k;
            const Uint32 sc = k == 3 ? sa : div255(((s >> shift) & 0xFF) * m[k]);
            const Uint32 c = sc + div255(((d >> shift) & 0xFF) * inv);
            pixel |= (c > 255 ? 255 : c) << shift;
        }
        dst[i] = pixel;
    }
}

void fill_row_portable(Uint32* dst, int n, Uint32 argb)
{
    const Uint32 sa = argb >> 24, sr = (argb >> 16) & 0xFF, sg = (argb >> 8) & 0xFF, sb = argb & 0xFF, inv = 255 - sa;
    for (int i = 0; i < n; ++i) {
        const Uint32 d = dst[i];
        dst[i] = ((sa + div255((d >> 24) * inv)) << 24) | (div255(sr * sa + ((d >> 16) & 0xFF) * inv) << 16) |
                 (div255(sg * sa + ((d >> 8) & 0xFF) * inv) << 8) | div255(sb * sa + (d & 0xFF) * inv);
    }
}

#ifdef FG_X86_KERNELS

// One sample with SSE2: each neighbour pair interleaved per channel and weighted by madd.
inline __m128i sample_sse2(const Uint32 p[4], Uint32 tx, Uint32 ty)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i top = _mm_unpacklo_epi8(_mm_unpacklo_epi8(_mm_cvtsi32_si128(int(p[0])), _mm_cvtsi32_si128(int(p[1]))), zero);
    const __m128i bottom = _mm_unpacklo_epi8(_mm_unpacklo_epi8(_mm_cvtsi32_si128(int(p[2])), _mm_cvtsi32_si128(int(p[3]))), zero);
    const int w00 = int((one - tx) * (one - ty)), w10 = int(tx * (one - ty)), w01 = int((one - tx) * ty), w11 = int(tx * ty);
    const __m128i sum = _mm_add_epi32(_mm_madd_epi16(top, _mm_set1_epi32((w10 << 16) | w00)),
                                      _mm_madd_epi16(bottom, _mm_set1_epi32((w11 << 16) | w01)));
    return _mm_srli_epi32(_mm_add_epi32(sum, _mm_set1_epi32(1 << 13)), 14);
}

inline Uint32 pack_sample(__m128i channels)
{
    const __m128i words = _mm_packs_epi32(channels, channels);
    return Uint32(_mm_cvtsi128_si32(_mm_packus_epi16(words, words)));
}

void sample_row_sse2(const SampleSource& s, std::int64_t u, std::int64_t v, std::int64_t du, std::int64_t dv, int n,
                     Uint32* out)
{
    for (int i = 0; i < n; ++i, u += du, v += dv) {
        const int fx = int(u >> position_shift), fy = int(v >> position_shift);
        Uint32 p[4];
        neighbours(s, fx >> weight_bits, fy >> weight_bits, p);
        out[i] = pack_sample(sample_sse2(p, Uint32(fx) & (one - 1), Uint32(fy) & (one - 1)));
    }
}

void blend_row_sse2(const Uint32* src, Uint32* dst, int n, Uint32 opacity, Uint32 r, Uint32 g, Uint32 b)
{
    const __m128i zero = _mm_setzero_si128(), ones = _mm_set1_epi16(1), full = _mm_set1_epi16(255);
    const short mb = short(div255(b * opacity)), mg = short(div255(g * opacity)), mr = short(div255(r * opacity)),
                ma = short(opacity);
    const __m128i m = _mm_setr_epi16(mb, mg, mr, ma, mb, mg, mr, ma);
    // (x + 1 + (x >> 8)) >> 8 on 16-bit lanes: x / 255 rounded, for x up to 255 × 255.
    auto div = [&](__m128i x) { return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, ones), _mm_srli_epi16(x, 8)), 8); };
    int i = 0;
    for (; i + 2 <= n; i += 2) {
        const __m128i s = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(src + i)), zero);
        const __m128i d = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(dst + i)), zero);
        const __m128i sm = div(_mm_mullo_epi16(s, m));
        const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sm, 0xFF), 0xFF);
        const __m128i rest = div(_mm_mullo_epi16(d, _mm_sub_epi16(full, alpha)));
        const __m128i sum = _mm_adds_epu16(sm, rest);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(sum, sum));
    }
    if (i < n)
        blend_row_portable(src + i, dst + i, n - i, opacity, r, g, b);
}

#define FG_AVX2 __attribute__((target("avx2")))
#define FG_AVX2_INLINE __attribute__((target("avx2"), always_inline)) inline

// Four neighbour pairs, each two pixels side by side from `row` + a, b (the low lane) and
// `row` + c, d (the high lane).
FG_AVX2 inline __m256i pairs_avx2(const Uint32* row, int a, int b, int c, int d)
{
    auto two = [row](int first, int second) {
        const __m128d low = _mm_castsi128_pd(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + first)));
        return _mm_castpd_si128(_mm_loadh_pd(low, reinterpret_cast<const double*>(row + second)));
    };
    return _mm256_set_m128i(two(c, d), two(a, b));
}

// The first (`half` 0) or second pair of each lane spread to 16-bit words, each channel of
// the left neighbour beside the same channel of the right one, ready for madd.
template <int half>
FG_AVX2_INLINE __m256i channel_pairs_avx2(__m256i pairs)
{
    constexpr char o = half == 0 ? 0 : 8;
    const __m256i order = _mm256_setr_epi8(o, -1, o + 4, -1, o + 1, -1, o + 5, -1, o + 2, -1, o + 6, -1, o + 3, -1,
                                           o + 7, -1, o, -1, o + 4, -1, o + 1, -1, o + 5, -1, o + 2, -1, o + 6, -1,
                                           o + 3, -1, o + 7, -1);
    return _mm256_shuffle_epi8(pairs, order);
}

// The four channels, in 32-bit lanes, of samples `a` (low lane) and `a` + 4 (high lane),
// from the top and bottom neighbour pairs that hold them as pair `half` of each lane and the
// weights of all eight samples, in order.
template <int half, int a>
FG_AVX2_INLINE __m256i two_samples_avx2(__m256i top, __m256i bottom, __m256i wt, __m256i wb)
{
    constexpr int spread = a * 0x55; // sample a's weights across its lane
    const __m256i sum = _mm256_add_epi32(_mm256_madd_epi16(channel_pairs_avx2<half>(top), _mm256_shuffle_epi32(wt, spread)),
                                         _mm256_madd_epi16(channel_pairs_avx2<half>(bottom), _mm256_shuffle_epi32(wb, spread)));
    return _mm256_srli_epi32(_mm256_add_epi32(sum, _mm256_set1_epi32(1 << 13)), 14);
}

// Asks for the pixels a few rows below `p` ahead of time: under a turn the frame's next rows
// read there, along lines the processor does not guess. A prefetch loads nothing, so an
// address beyond the picture is harmless; it is formed as a number for that reason.
FG_AVX2 inline void prefetch_rows_below(const Uint32* p, int stride)
{
    constexpr int rows = 4;
    const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(p) + std::uintptr_t(std::ptrdiff_t(rows) * stride) * sizeof(Uint32);
    _mm_prefetch(reinterpret_cast<const char*>(at), _MM_HINT_T0);
}

// The weights of the two columns (or rows) loaded from `c`, `c` + 1 for samples whose first
// neighbour is `p`, with `t` the weight of the second neighbour and `u` of the first: where
// `c` is `p` both neighbours are inside; where the clamp to the source moved `c` by one, the
// one neighbour inside keeps its weight at its place in the pair; a neighbour outside weighs
// nothing, which is what sampling it as transparent gives.
FG_AVX2_INLINE void pair_weights_avx2(__m256i p, __m256i c, __m256i t, __m256i u, __m256i& first, __m256i& second)
{
    const __m256i ones = _mm256_set1_epi32(1);
    const __m256i same = _mm256_cmpeq_epi32(c, p);
    const __m256i moved_on = _mm256_cmpeq_epi32(c, _mm256_add_epi32(p, ones));   // p is just before the source
    const __m256i moved_back = _mm256_cmpeq_epi32(_mm256_add_epi32(c, ones), p); // p is its last column or row
    first = _mm256_or_si256(_mm256_and_si256(same, u), _mm256_and_si256(moved_on, t));
    second = _mm256_or_si256(_mm256_and_si256(same, t), _mm256_and_si256(moved_back, u));
}

// The positions of a row's samples eight at a time, in 32-bit fixed point (1/65536 pixel):
// the first eight made once, each next eight by one add. Only rows whose every position lies
// near enough to the picture for 32-bit arithmetic are stepped this way.
struct SteppedPositions {
    __m256i u, v, du, dv;

    // False when some of the first `count` positions lie too far out.
    FG_AVX2_INLINE bool start(std::int64_t u0, std::int64_t v0, std::int64_t step_u, std::int64_t step_v, int count)
    {
        constexpr std::int64_t low = -(std::int64_t(1) << 30), high = std::int64_t(1) << 30;
        const std::int64_t ends[4] = {u0, u0 + (count - 1) * step_u, v0, v0 + (count - 1) * step_v};
        for (std::int64_t p : ends)
            if (p < low || p >= high)
                return false;
        const __m256i steps = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
        u = _mm256_add_epi32(_mm256_set1_epi32(int(u0)), _mm256_mullo_epi32(steps, _mm256_set1_epi32(int(step_u))));
        v = _mm256_add_epi32(_mm256_set1_epi32(int(v0)), _mm256_mullo_epi32(steps, _mm256_set1_epi32(int(step_v))));
        // Eight steps wrap only where the row ends within them, past its last position.
        du = _mm256_set1_epi32(int(std::uint32_t(std::uint64_t(8 * step_u))));
        dv = _mm256_set1_epi32(int(std::uint32_t(std::uint64_t(8 * step_v))));
        return true;
    }
    // The next eight samples' positions in 1/128 pixel.
    FG_AVX2_INLINE void next(__m256i& fx, __m256i& fy)
    {
        fx = _mm256_srai_epi32(u, position_shift);
        fy = _mm256_srai_epi32(v, position_shift);
        u = _mm256_add_epi32(u, du);
        v = _mm256_add_epi32(v, dv);
    }
};

// Eight samples from their neighbour pairs, each pair's left pixel at `index` in the top
// row and the row below, with the weights of the top and bottom pairs (below 1 << 15 in the
// low halves, their partners in the high halves).
FG_AVX2_INLINE void weighed_pairs_avx2(const SampleSource& s, __m256i index, __m256i wt, __m256i wb, Uint32* out)
{
    // Each neighbour pair side by side in memory comes in one 64-bit load (plain loads beat
    // gathers on many processors). Samples 0 1 | 4 5 and 2 3 | 6 7 share a vector, so that
    // each 128-bit lane ends with four samples in order.
    alignas(32) int at[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(at), index);
    const Uint32* top = s.pixels;
    const Uint32* bottom = s.pixels + s.stride;
    const __m256i t0 = pairs_avx2(top, at[0], at[1], at[4], at[5]), t1 = pairs_avx2(top, at[2], at[3], at[6], at[7]);
    prefetch_rows_below(top + at[0], s.stride);
    prefetch_rows_below(top + at[4], s.stride);
    const __m256i b0 = pairs_avx2(bottom, at[0], at[1], at[4], at[5]), b1 = pairs_avx2(bottom, at[2], at[3], at[6], at[7]);
    // Words of samples 0 1 | 4 5, then 2 3 | 6 7; bytes 0 1 2 3 | 4 5 6 7.
    const __m256i first =
        _mm256_packs_epi32(two_samples_avx2<0, 0>(t0, b0, wt, wb), two_samples_avx2<1, 1>(t0, b0, wt, wb));
    const __m256i second =
        _mm256_packs_epi32(two_samples_avx2<0, 2>(t1, b1, wt, wb), two_samples_avx2<1, 3>(t1, b1, wt, wb));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_packus_epi16(first, second));
}

// The top and bottom pairs' weights from the columns' (left, right) and the rows' (upper, lower).
FG_AVX2_INLINE void pair_products_avx2(__m256i left, __m256i right, __m256i upper, __m256i lower, __m256i& wt, __m256i& wb)
{
    wt = _mm256_or_si256(_mm256_mullo_epi16(left, upper), _mm256_slli_epi32(_mm256_mullo_epi16(right, upper), 16));
    wb = _mm256_or_si256(_mm256_mullo_epi16(left, lower), _mm256_slli_epi32(_mm256_mullo_epi16(right, lower), 16));
}

// Eight samples at positions (fx, fy) in 1/128 pixel where all their neighbours lie inside
// the source; false otherwise.
FG_AVX2_INLINE bool eight_samples_avx2(const SampleSource& s, __m256i fx, __m256i fy, Uint32* out)
{
    const __m256i x0 = _mm256_srai_epi32(fx, weight_bits), y0 = _mm256_srai_epi32(fy, weight_bits);
    const SDL_Rect& r = s.rect;
    const __m256i outside = _mm256_or_si256(
        _mm256_or_si256(_mm256_cmpgt_epi32(_mm256_set1_epi32(r.x), x0), _mm256_cmpgt_epi32(_mm256_set1_epi32(r.y), y0)),
        _mm256_or_si256(_mm256_cmpgt_epi32(x0, _mm256_set1_epi32(r.x + r.w - 2)),
                        _mm256_cmpgt_epi32(y0, _mm256_set1_epi32(r.y + r.h - 2))));
    if (!_mm256_testz_si256(outside, outside))
        return false;
    const __m256i index = _mm256_add_epi32(_mm256_mullo_epi32(y0, _mm256_set1_epi32(s.stride)), x0);
    const __m256i mask = _mm256_set1_epi32(int(one - 1)), whole = _mm256_set1_epi32(int(one));
    const __m256i tx = _mm256_and_si256(fx, mask), ty = _mm256_and_si256(fy, mask);
    __m256i wt, wb;
    pair_products_avx2(_mm256_sub_epi32(whole, tx), tx, _mm256_sub_epi32(whole, ty), ty, wt, wb);
    weighed_pairs_avx2(s, index, wt, wb, out);
    return true;
}

// Eight samples at once at the edges of the source: the neighbour pairs loaded from inside
// it (clamped) and the neighbours outside weighted nothing; false for a source less than two
// pixels wide or high.
__attribute__((noinline)) FG_AVX2 bool eight_edge_samples_avx2(const SampleSource& s, __m256i fx, __m256i fy, Uint32* out)
{
    const SDL_Rect& r = s.rect;
    if (r.w < 2 || r.h < 2)
        return false;
    const __m256i x0 = _mm256_srai_epi32(fx, weight_bits), y0 = _mm256_srai_epi32(fy, weight_bits);
    const __m256i xc = _mm256_min_epi32(_mm256_max_epi32(x0, _mm256_set1_epi32(r.x)), _mm256_set1_epi32(r.x + r.w - 2));
    const __m256i yc = _mm256_min_epi32(_mm256_max_epi32(y0, _mm256_set1_epi32(r.y)), _mm256_set1_epi32(r.y + r.h - 2));
    const __m256i mask = _mm256_set1_epi32(int(one - 1)), whole = _mm256_set1_epi32(int(one));
    const __m256i tx = _mm256_and_si256(fx, mask), ty = _mm256_and_si256(fy, mask);
    __m256i left, right, upper, lower, wt, wb;
    pair_weights_avx2(x0, xc, tx, _mm256_sub_epi32(whole, tx), left, right);
    pair_weights_avx2(y0, yc, ty, _mm256_sub_epi32(whole, ty), upper, lower);
    pair_products_avx2(left, right, upper, lower, wt, wb);
    weighed_pairs_avx2(s, _mm256_add_epi32(_mm256_mullo_epi32(yc, _mm256_set1_epi32(s.stride)), xc), wt, wb, out);
    return true;
}

FG_AVX2 void sample_row_avx2(const SampleSource& s, std::int64_t u, std::int64_t v, std::int64_t du, std::int64_t dv,
                             int n, Uint32* out)
{
    SteppedPositions positions;
    // The last few are made as eight, and the ones asked for kept.
    if (n <= 0 || !positions.start(u, v, du, dv, (n + 7) / 8 * 8))
        return sample_row_portable(s, u, v, du, dv, n, out);
    alignas(32) Uint32 last[8];
    for (int i = 0; i < n; i += 8) {
        Uint32* to = i + 8 <= n ? out + i : last;
        __m256i fx, fy;
        positions.next(fx, fy);
        if (!eight_samples_avx2(s, fx, fy, to) && !eight_edge_samples_avx2(s, fx, fy, to)) {
            sample_row_portable(s, u + i * du, v + i * dv, du, dv, std::min(8, n - i), out + i);
            continue;
        }
        if (to == last)
            std::copy(last, last + (n - i), out + i);
    }
}

FG_AVX2 inline __m256i div255_avx2(__m256i x)
{
    const __m256i ones = _mm256_set1_epi16(1);
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(x, ones), _mm256_srli_epi16(x, 8)), 8);
}

// Four pixels on 16-bit lanes: s × m + d × (255 − that alpha).
FG_AVX2 inline __m256i blend_words_avx2(__m256i s, __m256i d, __m256i m)
{
    const __m256i sm = div255_avx2(_mm256_mullo_epi16(s, m));
    const __m256i alpha = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(sm, 0xFF), 0xFF);
    return _mm256_adds_epu16(sm, div255_avx2(_mm256_mullo_epi16(d, _mm256_sub_epi16(_mm256_set1_epi16(255), alpha))));
}

// Eight pixels of `s` over `d` (see blend_row_avx2); `plain` when drawn without tint or opacity.
FG_AVX2_INLINE __m256i eight_blended_avx2(__m256i s, __m256i d, __m256i m, bool plain)
{
    const __m256i zero = _mm256_setzero_si256();
    // Transparent pixels leave the target as it is; opaque ones drawn plainly replace it.
    if (_mm256_testz_si256(s, s))
        return d;
    if (plain && _mm256_testc_si256(s, _mm256_set1_epi32(int(0xFF000000u))))
        return s;
    const __m256i low = blend_words_avx2(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero), m);
    const __m256i high = blend_words_avx2(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero), m);
    return _mm256_packus_epi16(low, high);
}

FG_AVX2 void blend_row_avx2(const Uint32* src, Uint32* dst, int n, Uint32 opacity, Uint32 r, Uint32 g, Uint32 b)
{
    const short mb = short(div255(b * opacity)), mg = short(div255(g * opacity)), mr = short(div255(r * opacity)),
                ma = short(opacity);
    const __m256i m = _mm256_setr_epi16(mb, mg, mr, ma, mb, mg, mr, ma, mb, mg, mr, ma, mb, mg, mr, ma);
    const bool plain = opacity == 255 && r == 255 && g == 255 && b == 255;
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        if (_mm256_testz_si256(s, s))
            continue;
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), eight_blended_avx2(s, d, m, plain));
    }
    if (i == n)
        return;
    // The last few at once, through a mask: no pixel past the row's end is read or written.
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i kept = _mm256_cmpgt_epi32(_mm256_set1_epi32(n - i), lanes);
    const __m256i s = _mm256_maskload_epi32(reinterpret_cast<const int*>(src + i), kept);
    if (_mm256_testz_si256(s, s))
        return;
    const __m256i d = _mm256_maskload_epi32(reinterpret_cast<const int*>(dst + i), kept);
    _mm256_maskstore_epi32(reinterpret_cast<int*>(dst + i), kept, eight_blended_avx2(s, d, m, plain));
}

#endif

const PixelKernels portable{sample_row_portable, blend_row_portable, fill_row_portable, "portable"};
#ifdef FG_X86_KERNELS
const PixelKernels sse2{sample_row_sse2, blend_row_sse2, fill_row_portable, "sse2"};
const PixelKernels avx2{sample_row_avx2, blend_row_avx2, fill_row_portable, "avx2"};
bool has_avx2() { return __builtin_cpu_supports("avx2"); }
#endif

} // namespace

const PixelKernels& pixel_kernels()
{
    static const PixelKernels& chosen = pixel_kernel(pixel_kernel_count() - 1);
    return chosen;
}

int pixel_kernel_count()
{
#ifdef FG_X86_KERNELS
    return has_avx2() ? 3 : 2;
#elif defined(__wasm_simd128__)
    return 2;
#else
    return 1;
#endif
}

const PixelKernels& pixel_kernel(int index)
{
#ifdef FG_X86_KERNELS
    if (index == 1)
        return sse2;
    if (index == 2)
        return avx2;
#elif defined(__wasm_simd128__)
    if (index == 1)
        return simd128_kernels();
#endif
    (void)index;
    return portable;
}

void premultiply(const Uint32* straight, Uint32* premultiplied, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        const Uint32 p = straight[i], a = p >> 24;
        premultiplied[i] = a == 255 ? p
                                    : (a << 24) | (div255(((p >> 16) & 0xFF) * a) << 16) |
                                          (div255(((p >> 8) & 0xFF) * a) << 8) | div255((p & 0xFF) * a);
    }
}

} // namespace fg
