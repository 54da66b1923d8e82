#include "dsp/BiquadCascade.h"

#include "dsp/CpuDispatch.h"

#include <cmath>
#include <immintrin.h>
#include <utility>

// The vector helpers are internal and always inlined, so the vector-argument ABI note does not apply.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace
{
struct CascadeArgs
{
  Biquad* s;
  const float* inL;
  const float* inR;
  float* outL;
  float* outR;
  int n;
};

namespace generic
{
#include "dsp/BiquadCascadeKernel.inc"
} // namespace generic

// clang takes no target pragma; it gives the functions in between the attribute instead.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif
namespace avx2
{
#define QUILLMERE_KERNEL_AVX2 1
#include "dsp/BiquadCascadeKernel.inc"
#undef QUILLMERE_KERNEL_AVX2
} // namespace avx2
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
} // namespace

int processCascade(Biquad* sections, const float* inL, const float* inR, float* outL, float* outR,
                   int nFrames) noexcept
{
  if (nFrames > 0)
  {
    // The arguments wait in memory across the look-up of the path: cheaper than the six saved
    // registers the compiler would hold them in.
    const CascadeArgs args{sections, inL, inR, outL, outR, nFrames};
    if (activeKernelIsa() == KernelIsa::kAvx2) return avx2::cascadeBody(args);
    return generic::cascadeBody(args);
  }
  int channels = 0;
  for (int i = 0; i < 20; ++i)
    if (!std::isfinite(sections[i].z1) || !std::isfinite(sections[i].z2)) channels |= 1 << (i & 1);
  return channels;
}
