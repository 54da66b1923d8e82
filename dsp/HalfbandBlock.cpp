#include "dsp/HalfbandBlock.h"

#include "dsp/CpuDispatch.h"

#include <bit>
#include <cstdint>

// The vector helpers are internal and always inlined, so the vector-argument ABI note does not apply.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace
{
using v4d = double __attribute__((vector_size(32)));

constexpr int kMaxCalls = 512; // per internal pass; longer blocks run in several passes

[[gnu::always_inline]] inline v4d load4(const double* p)
{
  v4d v;
  __builtin_memcpy(&v, p, sizeof v);
  return v;
}

[[gnu::always_inline]] inline void store4(double* p, v4d v)
{
  __builtin_memcpy(p, &v, sizeof v);
}

// Copies and moves of a few hundred bytes as whole vectors in line: the library's calls pay a
// start-up that weighs on short blocks.
[[gnu::always_inline]] inline void copyRun(double* dst, const double* src, int n)
{
  int k = 0;
  for (; k + 4 <= n; k += 4) store4(dst + k, load4(src + k));
  for (; k < n; ++k) dst[k] = src[k];
}

// h[by + k] = h[k] for k in [0, count), by >= 1: top first, so no entry is overwritten before
// it is read. Four vectors a step, so a short block's move of some sixty entries is not mostly
// loop steps; a last part of a vector moves as the whole bottom vector again, when that cannot
// reach an entry still to be read (by >= 4) and is in range (count >= 4).
[[gnu::always_inline]] inline void moveUp(double* h, int by, int count)
{
  int k = count;
  for (; k >= 16; k -= 16)
    for (int v = 1; v <= 4; ++v) store4(h + by + k - 4 * v, load4(h + k - 4 * v));
#pragma GCC unroll 1
  for (; k >= 4; k -= 4) store4(h + by + k - 4, load4(h + k - 4));
  if (k > 0 && by >= 4 && count >= 4)
    store4(h + by, load4(h));
  else
    for (; k > 0; --k) h[by + k - 1] = h[k - 1];
}

// out[i] = sum over odd k (increasing) of c[k] (P[lo_k + i] + P[hi_k + i]) + 0.5 C[centre + i],
// written so that each lane keeps that order. With C null every centre is `centreValue`.
// kDouble: the result is doubled as it is stored (a decimator's gain of 2).
template <int kPairs, bool kDouble = false>
[[gnu::always_inline]] inline void firLanes(const double* taps, const double* P, const int* lo, const int* hi,
                                            const double* C, int centre, double centreValue, double* out,
                                            int count, double offset)
{
  const auto centreAt = [&](int i) { return C ? load4(C + centre + i) : v4d{} + centreValue; };
  const auto finish = [&](v4d acc, int i)
  {
    const v4d r = (acc + 0.5 * centreAt(i)) - offset;
    store4(out + i, kDouble ? r + r : r);
  };
  int i = 0;
  // Sixteen outputs at a time: four independent chains hide the latency of the additions.
  for (; i + 16 <= count; i += 16)
  {
    v4d acc[4];
    for (int v = 0; v < 4; ++v)
      acc[v] = taps[0] * (load4(P + lo[0] + i + 4 * v) + load4(P + hi[0] + i + 4 * v));
    for (int p = 1; p < kPairs; ++p)
      for (int v = 0; v < 4; ++v)
        acc[v] = acc[v] + taps[p] * (load4(P + lo[p] + i + 4 * v) + load4(P + hi[p] + i + 4 * v));
    for (int v = 0; v < 4; ++v) finish(acc[v], i + 4 * v);
  }
  // The remainders stay rolled: they are short, and code size counts (see below).
  for (; i + 4 <= count; i += 4)
  {
    v4d acc = taps[0] * (load4(P + lo[0] + i) + load4(P + hi[0] + i));
#pragma GCC unroll 1
    for (int p = 1; p < kPairs; ++p) acc = acc + taps[p] * (load4(P + lo[p] + i) + load4(P + hi[p] + i));
    finish(acc, i);
  }
  for (; i < count; ++i)
  {
    double acc = taps[0] * (P[lo[0] + i] + P[hi[0] + i]);
#pragma GCC unroll 1
    for (int p = 1; p < kPairs; ++p) acc = acc + taps[p] * (P[lo[p] + i] + P[hi[p] + i]);
    const double r = (acc + 0.5 * (C ? C[centre + i] : centreValue)) - offset;
    out[i] = kDouble ? r + r : r;
  }
}

// The sums as functions of their own, one per length and instruction set, instead of a copy
// inlined at each of a pass's three uses: a short block runs through every stage's code once, and
// the copies would crowd each other out of the instruction cache.
template <int kPairs, bool kDouble>
__attribute__((target("avx2"), noinline)) void
firAvx2(const double* taps, const double* P, const int* lo, const int* hi, const double* C, int centre,
        double centreValue, double* out, int count, double offset)
{
  firLanes<kPairs, kDouble>(taps, P, lo, hi, C, centre, centreValue, out, count, offset);
}
template <int kPairs, bool kDouble>
[[gnu::noinline]] void firGeneric(const double* taps, const double* P, const int* lo, const int* hi,
                                  const double* C, int centre, double centreValue, double* out, int count,
                                  double offset)
{
  firLanes<kPairs, kDouble>(taps, P, lo, hi, C, centre, centreValue, out, count, offset);
}
template <int kPairs, bool kDouble, bool kAvx2>
[[gnu::always_inline]] inline void fir(const double* taps, const double* P, const int* lo, const int* hi,
                                       const double* C, int centre, double centreValue, double* out,
                                       int count, double offset)
{
  if constexpr (kAvx2)
    firAvx2<kPairs, kDouble>(taps, P, lo, hi, C, centre, centreValue, out, count, offset);
  else
    firGeneric<kPairs, kDouble>(taps, P, lo, hi, C, centre, centreValue, out, count, offset);
}

struct OsaaIndex
{
  double taps[32];
  int lo[2][32], hi[2][32];
};

// Linear buffer B: B[j] = old history[127 - j] for j < 128, B[128 + m] = input of call m plus
// its offset. Call m reads history[k] = B[128 + m - k]. Split by parity: E[j] = B[2j], O[j] = B[2j+1].
// Output m = 2i + p: pair k reads B[128 + m - k] and B[m + k] (parity 1 - p for odd k), the
// centre B[64 + m] (parity p).
constexpr OsaaIndex makeOsaaIndex()
{
  OsaaIndex ix{};
  for (int q = 0; q < 32; ++q)
  {
    const int k = 2 * q + 1;
    ix.taps[q] = OSAA::kTaps[k];
    // p = 0: B[128 + 2i - k] = O[(127 - k) / 2 + i], B[2i + k] = O[(k - 1) / 2 + i]
    ix.lo[0][q] = (127 - k) / 2;
    ix.hi[0][q] = (k - 1) / 2;
    // p = 1: B[129 + 2i - k] = E[(129 - k) / 2 + i], B[2i + 1 + k] = E[(k + 1) / 2 + i]
    ix.lo[1][q] = (129 - k) / 2;
    ix.hi[1][q] = (k + 1) / 2;
  }
  return ix;
}
constexpr OsaaIndex kOsaaIndex = makeOsaaIndex();

// The pair sums of an interpolator's even outputs when every odd position holds v, in the
// lanes' order. Zero-stuffed input leaves v at the filter's offset, one of two values; their sums
// are formed once by the compiler with the same operations.
constexpr double uniformSum(double v)
{
  double acc = kOsaaIndex.taps[0] * (v + v);
  for (int q = 1; q < 32; ++q) acc = acc + kOsaaIndex.taps[q] * (v + v);
  return acc;
}
constexpr double kUniformSum[2] = {uniformSum(OSAA{}.denormalOffset), uniformSum(-OSAA{}.denormalOffset)};

using v4u = std::uint64_t __attribute__((vector_size(32)));

// y[0..8) = e0 o0 e1 o1 e2 o2 e3 o3: unpacks within the halves, then whole halves moved.
[[gnu::always_inline]] inline void interleave(double* y, v4d e, v4d o)
{
  const v4d l = __builtin_shufflevector(e, o, 0, 4, 2, 6), h = __builtin_shufflevector(e, o, 1, 5, 3, 7);
  store4(y, __builtin_shufflevector(l, h, 0, 1, 4, 5));
  store4(y + 4, __builtin_shufflevector(l, h, 2, 3, 6, 7));
}

// The filter's state after the pass. New history[k] = B[127 + n - k]: the old history moved up
// by n, below it the new inputs with their offsets (the same sums as in E and O), latest first.
[[gnu::always_inline]] inline void osaaState(OSAA& f, const double* x, int n)
{
  const double f0 = f.denormalOffset;
  if (n < 129) moveUp(f.history, n, 129 - n);
  const int fresh = n < 129 ? n : 129;
  // history[k] holds call n - 1 - k: f0 for odd calls, -f0 for even ones.
  const double latestOffset = (n & 1) ? -f0 : f0;
  const v4d pattern = {latestOffset, -latestOffset, latestOffset, -latestOffset};
  const auto latest = [&](int k, v4d offsets)
  {
    const v4d l = load4(x + n - 4 - k);
    store4(f.history + k, __builtin_shufflevector(l, l, 3, 2, 1, 0) + offsets);
  };
  int k = 0;
  for (; k + 16 <= fresh; k += 16)
    for (int v = 0; v < 16; v += 4) latest(k + v, pattern);
#pragma GCC unroll 1
  for (; k + 4 <= fresh; k += 4) latest(k, pattern);
  // A last part of a vector: the whole top vector again, its lanes' offsets by their parity.
  if (k < fresh && fresh >= 4)
    latest(fresh - 4, (fresh & 1) ? __builtin_shufflevector(pattern, pattern, 1, 0, 3, 2) : pattern);
  else
    for (; k < fresh; ++k) f.history[k] = x[n - 1 - k] + ((k & 1) ? -latestOffset : latestOffset);
  copyRun(f.coeffs, OSAA::kTaps, 65);
  f.denormalOffset = (n & 1) ? -f0 : f0;
}

// kStep 1: every output, interleaved from the two phases. kStep 2: the even outputs only.
template <int kStep, bool kAvx2>
[[gnu::always_inline]] inline void osaaPass(OSAA& f, const double* x, double* y, int n)
{
  alignas(32) double E[(128 + kMaxCalls) / 2 + 4];
  alignas(32) double O[(128 + kMaxCalls) / 2 + 4];
  alignas(32) double out1[kMaxCalls / 2 + 4];

  const double f0 = f.denormalOffset;
  // Call m flips the offset first: even calls use -f0, odd calls f0. Even calls land on even
  // buffer positions, odd calls on odd ones.
  const double even = -f0;
  const int evens = (n + 1) / 2, odds = n / 2;

  // An interpolator fed zero-stuffed samples holds the same bits (its offset) at every odd
  // position: O[j] = history[126 - 2j] (the even history entries) and O[64 + j] = x[2j + 1] + f0.
  // Compared as bits while E is built, so O need not be written when they all match. A
  // decimator's input never does; it always takes the general sums.
  const double v = f.history[126];
  const v4u first = v4u{} + std::bit_cast<std::uint64_t>(v);
  v4u differ = {};

  // E[j] = history[127 - 2j], O[j] = history[126 - 2j], four of each from eight neighbours. A
  // decimator reads E only at its centres, E[32..], and always takes O, built in the same loops.
  for (int j = 0; j < 64; j += 4)
  {
    const v4d lo = load4(f.history + 120 - 2 * j), hi = load4(f.history + 124 - 2 * j);
    if (kStep == 1 || j >= 32) store4(E + j, __builtin_shufflevector(lo, hi, 7, 5, 3, 1));
    if constexpr (kStep == 1)
      differ |= std::bit_cast<v4u>(__builtin_shufflevector(lo, hi, 0, 4, 2, 6)) ^ first; // their even entries
    else
      store4(O + j, __builtin_shufflevector(lo, hi, 6, 4, 2, 0));
  }
  // Whole vectors where the inputs allow, so the sums' loads find whole stores to read.
  int whole = 0;
  for (; 2 * whole + 8 <= n; whole += 4)
  {
    const v4d lo = load4(x + 2 * whole), hi = load4(x + 2 * whole + 4);
    store4(E + 64 + whole, __builtin_shufflevector(lo, hi, 0, 2, 4, 6) + even);
    if constexpr (kStep == 1)
      differ |= std::bit_cast<v4u>(__builtin_shufflevector(lo, hi, 1, 5, 3, 7) + f0) ^ first; // any order
    else
      store4(O + 64 + whole, __builtin_shufflevector(lo, hi, 1, 3, 5, 7) + f0);
  }
  for (int j = whole; 2 * j < n; ++j) E[64 + j] = x[2 * j] + even;
  if constexpr (kStep == 2)
    for (int j = whole; 2 * j + 1 < n; ++j) O[64 + j] = x[2 * j + 1] + f0;
  std::uint64_t differs = kStep == 1 ? differ[0] | differ[1] | differ[2] | differ[3] : 1;
  if constexpr (kStep == 1)
  {
    for (int j = whole; 2 * j + 1 < n; ++j)
      differs |= std::bit_cast<std::uint64_t>(x[2 * j + 1] + f0) ^ first[0];
    if (differs)
    {
      // Reloaded rather than kept from the loop above: holding those loads in registers across
      // the test spills them on the path that does not need them.
      asm("" ::: "memory");
      for (int j = 0; j < 64; j += 4)
      {
        const v4d lo = load4(f.history + 120 - 2 * j), hi = load4(f.history + 124 - 2 * j);
        store4(O + j, __builtin_shufflevector(lo, hi, 6, 4, 2, 0));
      }
      int j = 0;
      for (; 2 * j + 8 <= n; j += 4)
      {
        const v4d lo = load4(x + 2 * j), hi = load4(x + 2 * j + 4);
        store4(O + 64 + j, __builtin_shufflevector(lo, hi, 1, 3, 5, 7) + f0);
      }
      for (; 2 * j + 1 < n; ++j) O[64 + j] = x[2 * j + 1] + f0;
    }
  }

  if constexpr (kStep == 2)
  {
    // A decimator's even outputs are its outputs.
    fir<32, false, kAvx2>(kOsaaIndex.taps, O, kOsaaIndex.lo[0], kOsaaIndex.hi[0], E, 32, 0.0, y, evens, even);
    osaaState(f, x, n);
    return;
  }
  // The odd outputs' centres are O[32 + i]: all v when the odd positions match.
  fir<32, false, kAvx2>(kOsaaIndex.taps, E, kOsaaIndex.lo[1], kOsaaIndex.hi[1], differs ? O : nullptr, 32, v,
                        out1, odds, f0);
  // Even output i: with matching odd positions its pairs all read v and give one sum, formed
  // once in the lanes' order; its centre is E[32 + i].
  alignas(32) double out0[kMaxCalls / 2 + 4];
  int i = 0;
  if (differs)
  {
    fir<32, false, kAvx2>(kOsaaIndex.taps, O, kOsaaIndex.lo[0], kOsaaIndex.hi[0], E, 32, 0.0, out0, evens,
                          even);
    for (; 2 * i + 8 <= n; i += 4)
    {
      const v4d e = load4(out0 + i), o = load4(out1 + i);
      interleave(y + 2 * i, e, o);
    }
  }
  else
  {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(v);
    const double acc = bits == std::bit_cast<std::uint64_t>(OSAA{}.denormalOffset)    ? kUniformSum[0]
                       : bits == std::bit_cast<std::uint64_t>(-OSAA{}.denormalOffset) ? kUniformSum[1]
                                                                                      : uniformSum(v);
    // Formed as they are interleaved: no round trip through a buffer.
    for (; 2 * i + 8 <= n; i += 4)
    {
      const v4d e = (acc + 0.5 * load4(E + 32 + i)) - even, o = load4(out1 + i);
      interleave(y + 2 * i, e, o);
    }
    for (int j = i; j < evens; ++j) out0[j] = (acc + 0.5 * E[32 + j]) - even;
  }
  for (int m = 2 * i; m < n; ++m) y[m] = (m & 1) ? out1[m / 2] : out0[m / 2];
  osaaState(f, x, n);
}

struct OseqIndex
{
  double taps[16];
  int lo[16], hi[16];
};

// Linear buffer L: L[j] = old history[64 - j] for j <= 64, L[65 + 2m] = a_m, L[66 + 2m] = b_m.
// Call m reads s[k] = L[65 + 2m - k]; the odd-k pairs sit at even positions
// (E[j] = L[2j]: E[(65 - k) / 2 + m] and E[(k + 1) / 2 + m]), the centre at O[16 + m].
constexpr OseqIndex makeOseqIndex()
{
  OseqIndex ix{};
  for (int q = 0; q < 16; ++q)
  {
    const int k = 2 * q + 1;
    ix.taps[q] = OSEQ::kTaps[k];
    ix.lo[q] = (65 - k) / 2;
    ix.hi[q] = (k + 1) / 2;
  }
  return ix;
}
constexpr OseqIndex kOseqIndex = makeOseqIndex();

template <bool kAvx2>
[[gnu::always_inline]] inline void oseqPass(OSEQ& f, const double* a, const double* b, double* y, int n)
{
  // E starts three entries into its buffer so that its runs from E[1] are whole aligned vectors.
  alignas(32) double Ebuf[3 + 33 + kMaxCalls + 4];
  double* const E = Ebuf + 3;
  alignas(32) double O[32 + kMaxCalls + 4];
  // E[j] = history[64 - 2j] (j <= 32), O[j] = history[63 - 2j].
  E[0] = f.history[64];
  for (int j = 0; j < 32; j += 4)
  {
    const v4d lo = load4(f.history + 56 - 2 * j), hi = load4(f.history + 60 - 2 * j);
    store4(O + j, __builtin_shufflevector(lo, hi, 7, 5, 3, 1));
    store4(E + 1 + j, __builtin_shufflevector(lo, hi, 6, 4, 2, 0));
  }
  // Both inputs copied in one loop. New history[i] = L[64 + 2n - i]: the old history moved up by
  // 2n, below it the pairs, latest first (history[2p] = b, history[2p + 1] = a of call n - 1 - p).
  const auto copy = [&](int from, int to)
  {
    int k = from;
    for (; k + 4 <= to; k += 4)
    {
      store4(E + 33 + k, load4(b + k));
      store4(O + 32 + k, load4(a + k));
    }
    for (; k < to; ++k)
    {
      E[33 + k] = b[k];
      O[32 + k] = a[k];
    }
  };
  if (n >= 32)
  {
    // The usual case: the last 32 pairs are copied as they are written to the history, straight
    // through, and history[64] is the entry before them or, at exactly 32, the old history[0].
    const double top = n > 32 ? b[n - 33] : f.history[0];
    copy(0, n - 32);
#pragma GCC unroll 8
    for (int p = 0; p < 32; p += 4)
    {
      const int k = n - 4 - p;
      const v4d bv = load4(b + k), av = load4(a + k);
      store4(E + 33 + k, bv);
      store4(O + 32 + k, av);
      const v4d even = __builtin_shufflevector(bv, av, 0, 4, 2, 6),
                odd = __builtin_shufflevector(bv, av, 1, 5, 3, 7);
      store4(f.history + 2 * p, __builtin_shufflevector(odd, even, 2, 3, 6, 7));
      store4(f.history + 2 * p + 4, __builtin_shufflevector(odd, even, 0, 1, 4, 5));
    }
    f.history[64] = top;
  }
  else
  {
    copy(0, n);
    moveUp(f.history, 2 * n, 65 - 2 * n);
    int p = 0;
    for (; p + 4 <= n; p += 4)
    {
      const v4d bv = load4(b + n - 4 - p), av = load4(a + n - 4 - p);
      store4(f.history + 2 * p, __builtin_shufflevector(bv, av, 3, 7, 2, 6));
      store4(f.history + 2 * p + 4, __builtin_shufflevector(bv, av, 1, 5, 0, 4));
    }
    for (; p < n; ++p)
    {
      f.history[2 * p] = b[n - 1 - p];
      f.history[2 * p + 1] = a[n - 1 - p];
    }
  }
  fir<16, true, kAvx2>(kOseqIndex.taps, E, kOseqIndex.lo, kOseqIndex.hi, O, 16, 0.0, y, n, 0.0);
  copyRun(f.coeffs, OSEQ::kTaps, 33);
}

__attribute__((target("avx2"))) void osaaAvx2(OSAA& f, const double* x, double* y, int n, int step)
{
  if (step == 1)
    osaaPass<1, true>(f, x, y, n);
  else
    osaaPass<2, true>(f, x, y, n);
}
void osaaGeneric(OSAA& f, const double* x, double* y, int n, int step)
{
  if (step == 1)
    osaaPass<1, false>(f, x, y, n);
  else
    osaaPass<2, false>(f, x, y, n);
}

__attribute__((target("avx2"))) void oseqAvx2(OSEQ& f, const double* a, const double* b, double* y, int n)
{
  oseqPass<true>(f, a, b, y, n);
}
void oseqGeneric(OSEQ& f, const double* a, const double* b, double* y, int n)
{
  oseqPass<false>(f, a, b, y, n);
}
// Blocks longer than one pass: out of line, so the single pass the plug-in runs keeps no loop
// state across the call.
[[gnu::noinline]] void osaaPasses(OSAA& f, const double* x, double* y, int n, int step, bool avx2)
{
  while (n > 0)
  {
    // Passes of an even length keep the kept outputs on even calls.
    const int m = n < kMaxCalls ? n : kMaxCalls;
    if (avx2)
      osaaAvx2(f, x, y, m, step);
    else
      osaaGeneric(f, x, y, m, step);
    x += m;
    y += step == 1 ? m : (m + 1) / 2;
    n -= m;
  }
}

[[gnu::noinline]] void oseqPasses(OSEQ& f, const double* a, const double* b, double* y, int n, bool avx2)
{
  while (n > 0)
  {
    const int m = n < kMaxCalls ? n : kMaxCalls;
    if (avx2)
      oseqAvx2(f, a, b, y, m);
    else
      oseqGeneric(f, a, b, y, m);
    a += m;
    b += m;
    y += m;
    n -= m;
  }
}
} // namespace

void processOSAABlock(OSAA& f, const double* x, double* y, int n, int step) noexcept
{
  if (n <= 0) return;
  const bool avx2 = activeKernelIsa() == KernelIsa::kAvx2;
  if (n > kMaxCalls) return osaaPasses(f, x, y, n, step, avx2);
  return avx2 ? osaaAvx2(f, x, y, n, step) : osaaGeneric(f, x, y, n, step);
}

void processOSEQBlock(OSEQ& f, const double* a, const double* b, double* y, int n) noexcept
{
  if (n <= 0) return;
  const bool avx2 = activeKernelIsa() == KernelIsa::kAvx2;
  if (n > kMaxCalls) return oseqPasses(f, a, b, y, n, avx2);
  return avx2 ? oseqAvx2(f, a, b, y, n) : oseqGeneric(f, a, b, y, n);
}
