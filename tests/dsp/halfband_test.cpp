#include "dsp/OSAA.h"
#include "dsp/OSEQ.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

namespace
{
// The odd taps below the centre, as published; the centre tap is 0.5 and every other tap is zero.
const double kOsaaOdd[32] = {-0.000005, 0.000012,  -0.000025, 0.000045,  -0.000075, 0.000118,  -0.000180,
                             0.000264,  -0.000377, 0.000524,  -0.000713, 0.000954,  -0.001255, 0.001627,
                             -0.002082, 0.002635,  -0.003301, 0.004099,  -0.005051, 0.006187,  -0.007542,
                             0.009163,  -0.011119, 0.013505,  -0.016470, 0.020254,  -0.025272, 0.032309,
                             -0.043056, 0.061915,  -0.105047, 0.317956};
const double kOseqOdd[16] = {-0.000016, 0.000067, -0.000189, 0.000438, -0.000891, 0.001653,
                             -0.002862, 0.004690, -0.007364, 0.011189, -0.016631, 0.024500,
                             -0.036479, 0.056928, -0.101933, 0.316897};

// Full symmetric tap k (0..2*centre) of a half-band table built from its odd taps.
double tap(const double* odd, int centre, int k)
{
  const int j = k <= centre ? k : 2 * centre - k;
  if (j == centre) return 0.5;
  return (j % 2 == 1) ? odd[j / 2] : 0.0;
}

double dBAt(const std::vector<double>& h, double f)
{
  std::complex<double> acc = 0.0;
  for (size_t n = 0; n < h.size(); ++n) acc += h[n] * std::polar(1.0, -2.0 * 3.141592653589793 * f * n);
  return 20.0 * std::log10(std::abs(acc));
}

constexpr double kTapSum = 1.0 - 6e-6;
} // namespace

TEST(OSAA, TablesAreThePublishedTaps)
{
  double sum = 0.0;
  for (int k = 0; k <= 128; ++k) sum += tap(kOsaaOdd, 64, k);
  EXPECT_NEAR(sum, kTapSum, 1e-15);
  for (int k = 0; k <= 64; ++k) EXPECT_EQ(OSAA::kTaps[k], tap(kOsaaOdd, 64, k)) << k;
  for (int k = 0; k <= 32; ++k) EXPECT_EQ(OSEQ::kTaps[k], tap(kOseqOdd, 32, k)) << k;
}

TEST(OSAA, ImpulseResponseIsTheTapsDelayed64)
{
  OSAA f;
  std::vector<double> h;
  for (int n = 0; n < 200; ++n) h.push_back(f.process(n == 0 ? 1.0 : 0.0));
  for (int n = 0; n < 200; ++n)
  {
    const double expected = n <= 128 ? tap(kOsaaOdd, 64, n) : 0.0;
    EXPECT_NEAR(h[n], expected, 3e-15) << n;
  }
  EXPECT_NEAR(h[64], 0.5, 1e-15);
  EXPECT_NEAR(h[1], OSAA::kTaps[1], 3e-15);
  EXPECT_NEAR(h[127], OSAA::kTaps[1], 3e-15);

  // Pass band flat, stop band far down, half power at a quarter of the rate.
  std::vector<double> ir(h.begin(), h.begin() + 129);
  for (double fr = 0.0; fr <= 0.22; fr += 0.01) EXPECT_NEAR(dBAt(ir, fr), 0.0, 0.01) << fr;
  EXPECT_NEAR(dBAt(ir, 0.25), -6.02, 0.01);
  for (double fr = 0.28; fr <= 0.5; fr += 0.005) EXPECT_LT(dBAt(ir, fr), -95.0) << fr;
}

TEST(OSAA, SilenceLeavesTheAlternatingOffsetResidue)
{
  OSAA f;
  EXPECT_EQ(f.process(0.0), 1e-15);
  EXPECT_EQ(f.denormalOffset, -1e-15);
  double prev = 1e-15;
  for (int n = 1; n < 400; ++n)
  {
    const double y = f.process(0.0);
    if (n > 129)
    {
      EXPECT_GT(std::fabs(y), 0.9e-15);
      EXPECT_LT(std::fabs(y), 1.1e-15);
      EXPECT_LT(y * prev, 0.0) << n; // alternates
    }
    prev = y;
  }
}

TEST(OSAA, ConstantInputSettlesAtTheTapSum)
{
  OSAA f;
  double y = 0.0;
  for (int n = 0; n < 300; ++n) y = f.process(1.0);
  EXPECT_NEAR(y, kTapSum, 1e-14);
}

TEST(OSAA, OffsetSignDependsOnTheCallCount)
{
  // What the owner's reset does: zero history and taps, keep the offset.
  for (int calls : {0, 1, 2, 7})
  {
    OSAA f;
    for (int n = 0; n < calls; ++n) f.process(0.3);
    for (double& h : f.history) h = 0.0;
    for (double& c : f.coeffs) c = 0.0;
    const double expected = (calls % 2 == 0) ? 1e-15 : -1e-15;
    EXPECT_EQ(f.process(0.0), expected) << calls;
  }
}

TEST(OSEQ, ImpulseInAReachesOnlyTheCentreTap)
{
  OSEQ d;
  for (int n = 0; n < 60; ++n)
  {
    const double y = d.process(n == 0 ? 1.0 : 0.0, 0.0);
    EXPECT_EQ(y, n == 16 ? 1.0 : 0.0) << n;
  }
}

TEST(OSEQ, ImpulseInBWalksTheOddTaps)
{
  OSEQ d;
  for (int n = 0; n < 60; ++n)
  {
    const double y = d.process(0.0, n == 0 ? 1.0 : 0.0);
    // The impulse sits at window position 2n - 1 on call n after it.
    const int pos = 2 * n - 1;
    const double expected = (n >= 1 && pos <= 63) ? 2.0 * tap(kOseqOdd, 32, pos) : 0.0;
    EXPECT_EQ(y, expected) << n;
  }
}

TEST(OSEQ, DelayDcGainAndStopBand)
{
  // Twice-rate impulse response, gain 2 included: even taps from a, odd taps from b.
  std::vector<double> ir(65, 0.0);
  for (int phase = 0; phase < 2; ++phase)
  {
    OSEQ d;
    for (int n = 0; n < 40; ++n)
    {
      const bool first = n == 0;
      const double y = d.process(first && phase == 0 ? 1.0 : 0.0, first && phase == 1 ? 1.0 : 0.0);
      const int k = 2 * n - phase; // twice-rate delay of this output
      if (k >= 0 && k <= 64) ir[k] += y;
    }
  }
  int peak = 0;
  for (int k = 0; k <= 64; ++k)
    if (std::fabs(ir[k]) > std::fabs(ir[peak])) peak = k;
  EXPECT_EQ(peak, 32); // 16 base-rate calls

  OSEQ dc;
  double y = 0.0;
  for (int n = 0; n < 100; ++n) y = dc.process(1.0, 1.0);
  EXPECT_NEAR(y, 2.0 * kTapSum, 1e-14);
  EXPECT_LT(y, 2.0);

  for (double fr = 0.0; fr <= 0.2; fr += 0.01) EXPECT_NEAR(dBAt(ir, fr), 6.0206, 0.01) << fr;
  for (double fr = 0.3; fr <= 0.5; fr += 0.005) EXPECT_LT(dBAt(ir, fr), -95.0 + 6.02) << fr;
}
