#include "dsp/BiquadCascade.h"

#include "dsp/CpuDispatch.h"

#include <immintrin.h>

// The vector helpers are internal and always inlined, so the vector-argument ABI note does not apply.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace
{
namespace generic
{
#include "dsp/BiquadCascadeKernel.inc"
} // namespace generic

#pragma GCC push_options
#pragma GCC target("avx2")
namespace avx2
{
#define QUILLMERE_KERNEL_AVX2 1
#include "dsp/BiquadCascadeKernel.inc"
#undef QUILLMERE_KERNEL_AVX2
} // namespace avx2
#pragma GCC pop_options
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
