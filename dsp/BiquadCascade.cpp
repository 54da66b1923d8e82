#include "dsp/BiquadCascade.h"

#include "dsp/CpuDispatch.h"

// The vector helpers are internal and always inlined, so the vector-argument ABI note does not apply.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace
{
using v4d = double __attribute__((vector_size(32)));
using v4f = float __attribute__((vector_size(16)));
using v4l = long long __attribute__((vector_size(32)));

constexpr int kLanes = 20;
constexpr int kVecs = kLanes / 4;
constexpr int kStages = 10;

struct alignas(32) Coeffs
{
  v4d a0[kVecs], a1[kVecs], a2[kVecs], b1[kVecs], b2[kVecs];
};

[[gnu::always_inline]] inline v4d roundToFloat(v4d v)
{
  return __builtin_convertvector(__builtin_convertvector(v, v4f), v4d);
}

// One time step of every lane. x: the lanes' inputs; returns the lanes' outputs through y and
// the new states through z1/z2, masked to the lanes in `active` when Masked.
template <bool Masked>
[[gnu::always_inline]] inline void stepLanes(const Coeffs& c, v4d (&z1)[kVecs], v4d (&z2)[kVecs],
                                             v4d (&y)[kVecs], const v4d (&x)[kVecs],
                                             const v4l (&active)[kVecs])
{
  for (int i = 0; i < kVecs; ++i)
  {
    const v4d out = x[i] * c.a0[i] + z1[i];
    const v4d n1 = (x[i] * c.a1[i] + z2[i]) - out * c.b1[i];
    const v4d n2 = x[i] * c.a2[i] - out * c.b2[i];
    const v4d r = roundToFloat(out);
    if constexpr (Masked)
    {
      z1[i] = active[i] ? n1 : z1[i];
      z2[i] = active[i] ? n2 : z2[i];
    }
    else
    {
      z1[i] = n1;
      z2[i] = n2;
    }
    y[i] = r;
  }
}

// Lane l takes the output lane l - 2 gave at the previous step; lanes 0 and 1 take new samples.
[[gnu::always_inline]] inline void shiftInputs(v4d (&x)[kVecs], const v4d (&y)[kVecs], double left,
                                               double right)
{
  const v4d fresh = {left, right, 0.0, 0.0};
  x[0] = __builtin_shufflevector(fresh, y[0], 0, 1, 4, 5);
  for (int i = 1; i < kVecs; ++i) x[i] = __builtin_shufflevector(y[i - 1], y[i], 2, 3, 4, 5);
}

[[gnu::always_inline]] inline void cascadeBody(Biquad* s, const float* inL, const float* inR, float* outL,
                                               float* outR, int n)
{
  Coeffs c;
  v4d z1[kVecs], z2[kVecs], y[kVecs], x[kVecs];
  v4d band[kVecs];
  for (int i = 0; i < kVecs; ++i)
    for (int q = 0; q < 4; ++q)
    {
      const Biquad& b = s[4 * i + q];
      c.a0[i][q] = b.a0;
      c.a1[i][q] = b.a1;
      c.a2[i][q] = b.a2;
      c.b1[i][q] = b.b1;
      c.b2[i][q] = b.b2;
      z1[i][q] = b.z1;
      z2[i][q] = b.z2;
      y[i][q] = 0.0;
      band[i][q] = static_cast<double>((4 * i + q) / 2);
    }

  const v4l none[kVecs] = {};
  const double frames = static_cast<double>(n);
  auto masked = [&](int t)
  {
    v4l active[kVecs];
    const double td = static_cast<double>(t);
    for (int i = 0; i < kVecs; ++i)
    {
      const v4d rel = td - band[i];
      active[i] = (rel >= 0.0) & (rel < frames);
    }
    const double l = t < n ? static_cast<double>(inL[t]) : 0.0;
    const double r = t < n ? static_cast<double>(inR[t]) : 0.0;
    shiftInputs(x, y, l, r);
    stepLanes<true>(c, z1, z2, y, x, active);
    const int out = t - (kStages - 1);
    if (out >= 0 && out < n)
    {
      outL[out] = static_cast<float>(y[kVecs - 1][2]);
      outR[out] = static_cast<float>(y[kVecs - 1][3]);
    }
  };

  const int steps = n + kStages - 1;
  const int steadyEnd = n; // steps [kStages - 1, n) have every lane active
  int t = 0;
  for (; t < kStages - 1 && t < steps; ++t) masked(t);
  for (; t < steadyEnd; ++t)
  {
    shiftInputs(x, y, static_cast<double>(inL[t]), static_cast<double>(inR[t]));
    stepLanes<false>(c, z1, z2, y, x, none);
    outL[t - (kStages - 1)] = static_cast<float>(y[kVecs - 1][2]);
    outR[t - (kStages - 1)] = static_cast<float>(y[kVecs - 1][3]);
  }
  for (; t < steps; ++t) masked(t);

  for (int i = 0; i < kVecs; ++i)
    for (int q = 0; q < 4; ++q)
    {
      s[4 * i + q].z1 = z1[i][q];
      s[4 * i + q].z2 = z2[i][q];
    }
}

__attribute__((target("avx2"))) void cascadeAvx2(Biquad* s, const float* inL, const float* inR, float* outL,
                                                 float* outR, int n)
{
  cascadeBody(s, inL, inR, outL, outR, n);
}

void cascadeGeneric(Biquad* s, const float* inL, const float* inR, float* outL, float* outR, int n)
{
  cascadeBody(s, inL, inR, outL, outR, n);
}
} // namespace

void processCascade(Biquad* sections, const float* inL, const float* inR, float* outL, float* outR,
                    int nFrames) noexcept
{
  if (nFrames <= 0) return;
  if (activeKernelIsa() == KernelIsa::kAvx2)
    cascadeAvx2(sections, inL, inR, outL, outR, nFrames);
  else
    cascadeGeneric(sections, inL, inR, outL, outR, nFrames);
}
