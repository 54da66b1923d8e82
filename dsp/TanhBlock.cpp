#include "dsp/TanhBlock.h"

#include "dsp/CpuDispatch.h"
#include "dsp/Tanh.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <utility>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace
{
void scalarBlock(const double* x, double* y, int n) noexcept
{
  for (int i = 0; i < n; ++i) y[i] = libraryTanh(x[i]);
}

#if defined(__x86_64__)
// clang takes no target pragma; it gives the functions in between the attribute instead.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2,fma"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2,fma")
#endif
// The library's tanh, for |x| in [2^-55, 22): t = expm1(2|x|), z = 1 - 2 / (t + 2) from |x| = 1
// on, else t = expm1(-2|x|), z = -t / (t + 2); the sign of x is put back last. Its expm1 reduces
// the argument by k ln 2 (k chosen from the high word of |x|), evaluates the same rational
// approximation in the same order with the same fused operations, and finishes by one of six
// formulas picked by k. Here every lane computes each step the library takes, with the same
// operation on the same operands, and keeps the formula its own k selects; the branch tests are
// on the same high words. A NaN lane answers from the scalar call.
//
// U groups of four lanes advance statement by statement, so that the long chain of one group
// (two divisions among it) overlaps the others'.
template <int U> [[gnu::always_inline]] inline void lanes(const double* x, double* y) noexcept
{
  auto each = [](auto&& f) [[gnu::always_inline]]
  {
    [&]<int... u>(std::integer_sequence<int, u...>)
    {
      (f(u), ...);
    }
    (std::make_integer_sequence<int, U>{});
  };

  const __m256d one = _mm256_set1_pd(1.0), two = _mm256_set1_pd(2.0), half = _mm256_set1_pd(0.5);
  const __m256d signBit = _mm256_set1_pd(-0.0);
  const __m256d ln2Hi = _mm256_set1_pd(0x1.62e42fee00000p-1), ln2Lo = _mm256_set1_pd(0x1.a39ef35793c76p-33);
  const __m256d invLn2 = _mm256_set1_pd(0x1.71547652b82fep+0);
  const __m256d q1 = _mm256_set1_pd(-0x1.11111111110f4p-5), q2 = _mm256_set1_pd(0x1.a01a019fe5585p-10),
                q3 = _mm256_set1_pd(-0x1.4ce199eaadbb7p-14), q4 = _mm256_set1_pd(0x1.0cfca86e65239p-18),
                q5 = _mm256_set1_pd(-0x1.afdb76e09c32dp-23);
  // High-word edges: below 2^-55, from 22 on, from 1 on; k = 0 up to half ln 2, +-1 up to 1.5 ln 2.
  const __m256i tinyEnd = _mm256_set1_epi64x(0x3c800000), largeEdge = _mm256_set1_epi64x(0x4035ffff);
  const __m256i oneEdge = _mm256_set1_epi64x(0x3fefffff), infEdge = _mm256_set1_epi64x(0x7fefffff);
  const __m256i zeroEnd = _mm256_set1_epi64x(0x3fd62e43), unitEnd = _mm256_set1_epi64x(0x3ff0a2b2);

  __m256d v[U], big[U], w[U], kZero[U], t[U], r[U], c[U], hxs[U], e[U], ek[U], tm[U];
  __m256d tiny[U], large[U], nan[U];
  __m256i k[U];
  each(
      [&](int u)
      {
        v[u] = _mm256_loadu_pd(x + 4 * u);
        const __m256d a = _mm256_andnot_pd(signBit, v[u]);
        const __m256i ax = _mm256_srli_epi64(_mm256_castpd_si256(a), 32);
        // The library answers x below 2^-55 and +-1 from 22 on (infinities included); a NaN
        // takes the scalar call.
        tiny[u] = _mm256_castsi256_pd(_mm256_cmpgt_epi64(tinyEnd, ax));
        large[u] = _mm256_castsi256_pd(_mm256_cmpgt_epi64(ax, largeEdge));
        nan[u] = _mm256_castsi256_pd(_mm256_cmpgt_epi64(ax, infEdge));
        big[u] = _mm256_castsi256_pd(_mm256_cmpgt_epi64(ax, oneEdge));
        // expm1's argument: 2|x| (|x| >= 1) or |x| * -2.
        w[u] = _mm256_blendv_pd(_mm256_mul_pd(a, _mm256_set1_pd(-2.0)), _mm256_add_pd(a, a), big[u]);
      });
  // A group that only the shortcuts answer (a hard-driven saturator's cubes and fourth powers;
  // no NaN) needs nothing else.
  const __m256d allLanes = _mm256_castsi256_pd(_mm256_set1_epi64x(-1));
  int open = 0;
  each(
      [&](int u)
      {
        open |= _mm256_movemask_pd(_mm256_andnot_pd(_mm256_or_pd(large[u], tiny[u]), allLanes)) |
                _mm256_movemask_pd(nan[u]);
      });
  if (open == 0)
  {
    each(
        [&](int u)
        {
          const __m256d saturated = _mm256_or_pd(one, _mm256_and_pd(v[u], signBit));
          _mm256_storeu_pd(y + 4 * u, _mm256_blendv_pd(v[u], saturated, large[u]));
        });
    return;
  }
  each(
      [&](int u)
      {
        // k: 0, +-1, else trunc(w / ln 2 +- 0.5).
        const __m256i aw = _mm256_srli_epi64(_mm256_castpd_si256(_mm256_andnot_pd(signBit, w[u])), 32);
        kZero[u] = _mm256_castsi256_pd(_mm256_cmpgt_epi64(zeroEnd, aw));
        const __m256d kUnit =
            _mm256_andnot_pd(kZero[u], _mm256_castsi256_pd(_mm256_cmpgt_epi64(unitEnd, aw)));
        const __m256d rounding = _mm256_blendv_pd(_mm256_set1_pd(-0.5), half, big[u]);
        const __m128i general = _mm256_cvttpd_epi32(_mm256_add_pd(rounding, _mm256_mul_pd(w[u], invLn2)));
        const __m256d unit = _mm256_blendv_pd(_mm256_set1_pd(-1.0), one, big[u]);
        t[u] = _mm256_andnot_pd(kZero[u], _mm256_blendv_pd(_mm256_cvtepi32_pd(general), unit, kUnit));
        k[u] = _mm256_cvtepi32_epi64(_mm256_cvtpd_epi32(t[u]));
      });
  each(
      [&](int u)
      {
        // Reduction: hi - lo = w - t ln 2, c the rounding error of that difference.
        const __m256d hi = _mm256_fnmadd_pd(t[u], ln2Hi, w[u]);
        const __m256d lo = _mm256_mul_pd(t[u], ln2Lo);
        r[u] = _mm256_sub_pd(hi, lo);
        c[u] = _mm256_sub_pd(_mm256_sub_pd(hi, r[u]), lo);
      });
  each(
      [&](int u)
      {
        const __m256d hfx = _mm256_mul_pd(r[u], half);
        hxs[u] = _mm256_mul_pd(r[u], hfx);
        const __m256d r2 = _mm256_mul_pd(hxs[u], hxs[u]);
        const __m256d r4 = _mm256_mul_pd(r2, r2);
        const __m256d p1 = _mm256_fmadd_pd(hxs[u], q1, one);
        const __m256d p23 = _mm256_fmadd_pd(hxs[u], q3, q2);
        const __m256d p45 = _mm256_fmadd_pd(hxs[u], q5, q4);
        const __m256d r1 = _mm256_fmadd_pd(r4, p45, _mm256_fmadd_pd(r2, p23, p1));
        const __m256d tt = _mm256_fnmadd_pd(r1, hfx, _mm256_set1_pd(3.0));
        const __m256d den = _mm256_fnmadd_pd(r[u], tt, _mm256_set1_pd(6.0));
        e[u] = _mm256_div_pd(_mm256_sub_pd(r1, tt), den);
      });
  each([&](int u) { e[u] = _mm256_mul_pd(e[u], hxs[u]); });
  each(
      [&](int u)
      {
        // The endings. k = 1 (0.5 ln 2 < w < 1.5 ln 2) has one too, never reached from tanh:
        // w = 2|x| >= 2 gives k >= 3, w = -2|x| > -2 gives k >= -3.
        const __m256d yZero = _mm256_sub_pd(r[u], _mm256_fmsub_pd(e[u], r[u], hxs[u]));
        ek[u] = _mm256_sub_pd(_mm256_fmsub_pd(_mm256_sub_pd(e[u], c[u]), r[u], c[u]), hxs[u]);
        const __m256d yMinusOne = _mm256_fmadd_pd(half, _mm256_sub_pd(r[u], ek[u]), _mm256_set1_pd(-0.5));
        const __m256i scale = _mm256_slli_epi64(k[u], 52);
        const __m256d ekr = _mm256_sub_pd(ek[u], r[u]);
        // k <= -2 or k > 56: (1 - (e - r)) 2^k - 1.
        const __m256d yWide = _mm256_sub_pd(
            _mm256_castsi256_pd(_mm256_add_epi64(_mm256_castpd_si256(_mm256_sub_pd(one, ekr)), scale)), one);
        // 20 <= k <= 56: ((r - (e + 2^-k)) + 1) 2^k.
        const __m256d twoMinusK =
            _mm256_castsi256_pd(_mm256_slli_epi64(_mm256_sub_epi64(_mm256_set1_epi64x(0x3ff), k[u]), 52));
        const __m256d yHigh = _mm256_castsi256_pd(_mm256_add_epi64(
            _mm256_castpd_si256(_mm256_add_pd(_mm256_sub_pd(r[u], _mm256_add_pd(ek[u], twoMinusK)), one)),
            scale));
        // 2 <= k <= 19: ((1 - 2^-k) - (e - r)) 2^k.
        const __m256i kClamped =
            _mm256_min_epi32(_mm256_max_epi32(k[u], _mm256_setzero_si256()), _mm256_set1_epi64x(31));
        const __m256d oneMinus = _mm256_castsi256_pd(
            _mm256_slli_epi64(_mm256_sub_epi64(_mm256_set1_epi64x(0x3ff00000),
                                               _mm256_srlv_epi64(_mm256_set1_epi64x(0x200000), kClamped)),
                              32));
        const __m256d yMid =
            _mm256_castsi256_pd(_mm256_add_epi64(_mm256_castpd_si256(_mm256_sub_pd(oneMinus, ekr)), scale));

        const __m256d isMinusOne = _mm256_castsi256_pd(_mm256_cmpeq_epi64(k[u], _mm256_set1_epi64x(-1)));
        const __m256d isWide =
            _mm256_castsi256_pd(_mm256_or_si256(_mm256_cmpgt_epi64(_mm256_set1_epi64x(-1), k[u]),
                                                _mm256_cmpgt_epi64(k[u], _mm256_set1_epi64x(56))));
        const __m256d isHigh = _mm256_castsi256_pd(_mm256_cmpgt_epi64(k[u], _mm256_set1_epi64x(19)));
        __m256d m = _mm256_blendv_pd(yMid, yHigh, isHigh);
        m = _mm256_blendv_pd(m, yWide, isWide);
        m = _mm256_blendv_pd(m, yMinusOne, isMinusOne);
        tm[u] = _mm256_blendv_pd(m, yZero, kZero[u]);
      });
  each(
      [&](int u)
      {
        // tanh from expm1, then the sign.
        const __m256d t2 = _mm256_add_pd(tm[u], two);
        const __m256d q = _mm256_div_pd(_mm256_blendv_pd(_mm256_xor_pd(tm[u], signBit), two, big[u]), t2);
        const __m256d z = _mm256_blendv_pd(q, _mm256_sub_pd(one, q), big[u]);
        __m256d result = _mm256_xor_pd(z, _mm256_and_pd(v[u], signBit));
        result = _mm256_blendv_pd(result, _mm256_or_pd(one, _mm256_and_pd(v[u], signBit)), large[u]);
        result = _mm256_blendv_pd(result, v[u], tiny[u]);
        const int scalar = _mm256_movemask_pd(nan[u]);
        if (scalar == 0)
          _mm256_storeu_pd(y + 4 * u, result);
        else
        {
          // From the loaded inputs: y may be x.
          alignas(32) double in[4], out[4];
          _mm256_store_pd(in, v[u]);
          _mm256_store_pd(out, result);
          for (int l = 0; l < 4; ++l)
            if (scalar & (1 << l)) out[l] = libraryTanh(in[l]);
          _mm256_storeu_pd(y + 4 * u, _mm256_load_pd(out));
        }
      });
}

void lanesBlock(const double* x, double* y, int n) noexcept
{
  int i = 0;
  for (; i + 16 <= n; i += 16) lanes<4>(x + i, y + i);
  for (; i + 4 <= n; i += 4) lanes<1>(x + i, y + i);
  scalarBlock(x + i, y + i, n - i);
}
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

bool lanesSupported() noexcept
{
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
}

std::uint64_t bitsOf(double v) noexcept
{
  return std::bit_cast<std::uint64_t>(v);
}

// Arguments at and around every edge the library's branches test (the shortcuts, |x| = 1, the
// ranges of k for both signs of expm1's argument, every change of k), and a pseudo-random
// spread over the whole range; both signs. About a millisecond at start-up.
bool lanesMatchLibrary() noexcept
{
  constexpr int kBatch = 512;
  double probe[kBatch], fast[kBatch];
  int count = 0;
  bool same = true;
  auto check = [&]
  {
    lanesBlock(probe, fast, count);
    for (int i = 0; i < count; ++i) same = same && bitsOf(fast[i]) == bitsOf(std::tanh(probe[i]));
    count = 0;
  };
  auto add = [&](double v)
  {
    for (double s : {1.0, -1.0})
    {
      probe[count++] = s * v;
      if (count == kBatch) check();
    }
  };
  auto around = [&](double edge)
  {
    const std::uint64_t b = bitsOf(edge);
    for (int d = -8; d <= 8; ++d) add(std::bit_cast<double>(b + d));
  };
  const double ln2 = 0.6931471805599453;
  for (double edge : {0x1p-55, 1.0, 22.0}) around(edge);
  for (std::uint64_t high : {0x3fd62e43ull, 0x3ff0a2b2ull}) around(std::bit_cast<double>(high << 32) / 2);
  for (int k = -4; k <= 64; ++k) around(std::fabs((k + 0.5) * ln2 / 2));
  std::uint64_t state = 0x9E3779B97F4A7C15ull;
  for (int i = 0; i < 16384; ++i)
  {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    const double unit = static_cast<double>(state >> 11) * 0x1p-53;
    add(i % 2 ? 22.0 * unit : std::exp2(-55.0 + 59.4 * unit));
  }
  check();
  return same;
}

// Decided before main, so the render thread never takes an initialisation guard.
const bool gLanes = lanesSupported() && lanesMatchLibrary();
#else
const bool gLanes = false;
#endif
} // namespace

bool tanhLanesActive() noexcept
{
  return gLanes && activeKernelIsa() == KernelIsa::kAvx2;
}

void libraryTanhBlock(const double* x, double* y, int n) noexcept
{
#if defined(__x86_64__)
  if (tanhLanesActive())
  {
    lanesBlock(x, y, n);
    return;
  }
#endif
  scalarBlock(x, y, n);
}
