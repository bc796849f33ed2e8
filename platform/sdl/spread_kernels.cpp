/*
 * Widens a row of pixels to twice its length while blending it with a second row, each result
 * leaning three to one towards its nearest source pixel both across and down. The same arithmetic
 * exists in portable, SSE2 and AVX2 forms that give the same bytes, and each vector form hands the
 * pixels left at its end to the next narrower one. The widest form the processor can run is picked
 * once, at the first request.
 */
#include "platform/sdl/spread_kernels.hpp"

#if defined(__x86_64__) && defined(__SSE2__)
#define FG_X86_SPREAD 1
#include <immintrin.h>
#endif

namespace fg {

namespace {

// Per byte, rounding up: (x + y + 1) / 2, and three quarters x with a quarter y.
inline Uint32 average(Uint32 x, Uint32 y) { return (x | y) - (((x ^ y) >> 1) & 0x7F7F7F7Fu); }
// Both averages round up, so 2 with 0 gives 1 and then 2, not 1.5. The vector forms repeat these
// two steps in this order to match.
inline Uint32 quarter_towards(Uint32 x, Uint32 y) { return average(x, average(x, y)); }

// Both rows must hold n + 2 pixels, one neighbour at each end, and `out` takes 2n. Source pixel k
// + 1 yields out[2k], leaning left, and out[2k + 1], leaning right.
void spread_row_portable(const Uint32* near, const Uint32* far, int n, Uint32* out)
{
    Uint32 left = quarter_towards(near[0], far[0]), middle = quarter_towards(near[1], far[1]);
    for (int k = 0; k < n; ++k) {
        const Uint32 right = quarter_towards(near[k + 2], far[k + 2]);
        out[2 * k] = quarter_towards(middle, left);
        out[2 * k + 1] = quarter_towards(middle, right);
        // The blended columns slide along, so each is worked out only once.
        left = middle;
        middle = right;
    }
}

#ifdef FG_X86_SPREAD

inline __m128i quarter_towards_sse2(__m128i x, __m128i y) { return _mm_avg_epu8(x, _mm_avg_epu8(x, y)); }
inline __m128i load(const Uint32* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline __m128i mixed(const Uint32* near, const Uint32* far, int k) { return quarter_towards_sse2(load(near + k), load(far + k)); }

void spread_row_sse2(const Uint32* near, const Uint32* far, int n, Uint32* out)
{
    int k = 0;
    // A round reads up to pixel k + 5, which k + 4 <= n keeps within the n + 2 given.
    for (; k + 4 <= n; k += 4) {
        const __m128i left = mixed(near, far, k), middle = mixed(near, far, k + 1), right = mixed(near, far, k + 2);
        const __m128i even = quarter_towards_sse2(middle, left), odd = quarter_towards_sse2(middle, right);
        // Even and odd results are interleaved: e0 o0 e1 o1 here, e2 o2 e3 o3 below.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * k), _mm_unpacklo_epi32(even, odd));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * k + 4), _mm_unpackhi_epi32(even, odd));
    }
    if (k < n)
        spread_row_portable(near + k, far + k, n - k, out + 2 * k);
}

// Lets these functions alone use AVX2 while the rest is built for the baseline, so they may run
// only after has_avx2 has said yes.
#define FG_AVX2 __attribute__((target("avx2")))
#define FG_AVX2_INLINE __attribute__((target("avx2"), always_inline)) inline

FG_AVX2_INLINE __m256i quarter_towards_avx2(__m256i x, __m256i y) { return _mm256_avg_epu8(x, _mm256_avg_epu8(x, y)); }
FG_AVX2_INLINE __m256i load_avx2(const Uint32* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
FG_AVX2_INLINE __m256i mixed_avx2(const Uint32* near, const Uint32* far, int k)
{
    return quarter_towards_avx2(load_avx2(near + k), load_avx2(far + k));
}

FG_AVX2 void spread_row_avx2(const Uint32* near, const Uint32* far, int n, Uint32* out)
{
    int k = 0;
    for (; k + 8 <= n; k += 8) {
        const __m256i left = mixed_avx2(near, far, k), middle = mixed_avx2(near, far, k + 1),
                      right = mixed_avx2(near, far, k + 2);
        const __m256i even = quarter_towards_avx2(middle, left), odd = quarter_towards_avx2(middle, right);
        // Interleaved within each 128-bit lane, then the lanes' halves put in order.
        const __m256i low = _mm256_unpacklo_epi32(even, odd), high = _mm256_unpackhi_epi32(even, odd);
        // 0x20 joins the two lower lanes, giving results 0 to 3 of each kind, and 0x31 the upper
        // ones, 4 to 7.
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 2 * k), _mm256_permute2x128_si256(low, high, 0x20));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 2 * k + 8), _mm256_permute2x128_si256(low, high, 0x31));
    }
    // For n = 15, eight pixels are done here, four by SSE2 and three by the portable loop.
    if (k < n)
        spread_row_sse2(near + k, far + k, n - k, out + 2 * k);
}

bool has_avx2() { return __builtin_cpu_supports("avx2"); }

#endif

const SpreadKernel portable{spread_row_portable, "portable"};
#ifdef FG_X86_SPREAD
const SpreadKernel sse2{spread_row_sse2, "sse2"};
const SpreadKernel avx2{spread_row_avx2, "avx2"};
#endif

} // namespace

const SpreadKernel& spread_kernel()
{
    // Taking the last index relies on the kernels being numbered from narrowest to widest.
    static const SpreadKernel& chosen = spread_kernel(spread_kernel_count() - 1);
    return chosen;
}

int spread_kernel_count()
{
#ifdef FG_X86_SPREAD
    return has_avx2() ? 3 : 2;
#else
    return 1;
#endif
}

// The index must be below spread_kernel_count(): 2 returns the AVX2 kernel without asking the
// processor again.
const SpreadKernel& spread_kernel(int index)
{
#ifdef FG_X86_SPREAD
    if (index == 1)
        return sse2;
    if (index == 2)
        return avx2;
#endif
    (void)index;
    return portable;
}

} // namespace fg
