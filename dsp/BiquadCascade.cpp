#include "dsp/BiquadCascade.h"

#include "dsp/CpuDispatch.h"

#include <immintrin.h>
#include <utility>

// The vector helpers are internal and always inlined, so the vector-argument ABI note does not apply.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace
{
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

void processCascade(Biquad* sections, const float* inL, const float* inR, float* outL, float* outR,
                    int nFrames) noexcept
{
  if (nFrames <= 0) return;
  if (activeKernelIsa() == KernelIsa::kAvx2)
    avx2::cascadeBody(sections, inL, inR, outL, outR, nFrames);
  else
    generic::cascadeBody(sections, inL, inR, outL, outR, nFrames);
}
