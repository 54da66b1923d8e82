/*
 * Checks a one-pole smoother whose state feeds back into each next output. Tests pick the pole
 * with setSampleRate, set the starting state with reset, then call process once per sample. Exact
 * comparisons cover where a glide ends, because decay towards zero must finish on positive zero
 * without passing through subnormal values.
 */
#include "dsp/ParamSmoother.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace
{
// Comparing bit patterns tells -0.0 from 0.0, which EXPECT_EQ on doubles treats as equal.
std::uint64_t bits(double v)
{
  return std::bit_cast<std::uint64_t>(v);
}
} // namespace

TEST(ParamSmoother, CreationAndRateCoefficients)
{
  ParamSmoother s;
  EXPECT_EQ(s.pole, std::exp(-6.283185307179586 / 240.0));
  EXPECT_EQ(s.inputWeight, 1.0 - s.pole);
  EXPECT_EQ(s.state, 0.0);
  // A nonzero state shows that a rate change replaces the coefficients without disturbing a glide
  // in progress.
  s.state = 0.5;
  s.setSampleRate(48000.0);
  EXPECT_NEAR(s.pole, 0.77, 0.005);
  EXPECT_EQ(s.inputWeight, 1.0 - s.pole);
  EXPECT_EQ(s.state, 0.5);
  s.setSampleRate(0.0);
  EXPECT_EQ(s.pole, 0.0);
  EXPECT_EQ(s.process(3.0), 3.0);
}

struct GlideCase
{
  double rate;
  int steps;
  double pole;
};

class GlideToZero : public ::testing::TestWithParam<GlideCase>
{
};

TEST_P(GlideToZero, EndsExactlyOnPositiveZero)
{
  const auto [rate, steps, pole] = GetParam();
  ParamSmoother s;
  s.setSampleRate(rate);
  EXPECT_NEAR(s.pole, pole, 0.005);
  s.reset(2.0);
  int n = 0;
  double last = 2.0;
  // The cap ends the loop if the state never reaches zero. At 48000 each step scales by about
  // 0.77, so falling from 2 to about 2.2e-308 takes ln(2 / 2.2e-308) / 0.2618, about 2709 steps.
  while (s.state != 0.0 && n < 100000)
  {
    last = s.state;
    s.process(0.0);
    ++n;
    if (s.state != 0.0)
    {
      ASSERT_TRUE(std::isnormal(s.state)) << n;
    }
  }
  EXPECT_LE(std::abs(n - steps), 1) << n;
  EXPECT_EQ(bits(s.state), bits(0.0));
  EXPECT_FALSE(std::isnormal(s.pole * last)); // the unflushed next value would be subnormal
  for (int k = 0; k < 10; ++k) EXPECT_EQ(bits(s.process(0.0)), bits(0.0));
}

INSTANTIATE_TEST_SUITE_P(Rates, GlideToZero,
                         ::testing::Values(GlideCase{44100.0, 2489, 0.75}, GlideCase{48000.0, 2709, 0.77},
                                           GlideCase{96000.0, 5418, 0.88}));

TEST(ParamSmoother, GlideTowardOneStopsTwoDoublesBelow)
{
  ParamSmoother s;
  s.setSampleRate(44100.0);
  s.reset(0.0);
  double v = 0.0;
  int changes = 0;
  for (int n = 0; n < 1000; ++n)
  {
    const double next = s.process(1.0);
    // Keeps the last call that changed the output, so 127 means every later call repeated the same
    // value.
    if (next != v) changes = n + 1;
    v = next;
  }
  EXPECT_EQ(changes, 127);
  EXPECT_EQ(v, 1.0 - std::ldexp(1.0, -52));
}

TEST(ParamSmoother, FlushesZeroAndSubnormalToPositiveZero)
{
  ParamSmoother s;
  s.setSampleRate(48000.0);
  s.reset(-0.0);
  EXPECT_EQ(bits(s.process(0.0)), bits(0.0));
  EXPECT_EQ(bits(s.state), bits(0.0));

  const double tiny = std::numeric_limits<double>::denorm_min();
  for (double target : {tiny, -tiny, -1e-310, std::numeric_limits<double>::min() * 0.5})
  {
    s.reset(0.0);
    EXPECT_EQ(bits(s.process(target)), bits(0.0)) << target;
  }
  // Infinity is not a normal number either, yet the flush must let it through.
  s.reset(0.0);
  EXPECT_EQ(s.process(std::numeric_limits<double>::infinity()), std::numeric_limits<double>::infinity());
}

TEST(ParamSmoother, NaNTargetHoldsUntilReset)
{
  ParamSmoother s;
  s.setSampleRate(48000.0);
  // The NaN enters the state and feeds every later result until reset overwrites it.
  s.process(std::numeric_limits<double>::quiet_NaN());
  for (int n = 0; n < 5; ++n) EXPECT_TRUE(std::isnan(s.process(1.0)));
  s.reset(1.0);
  EXPECT_EQ(s.process(1.0), 1.0);
}

TEST(ParamSmoother, ResetSnapsWithoutAGlide)
{
  ParamSmoother s;
  s.setSampleRate(44100.0);
  const double pole = s.pole;
  s.reset(0.0);
  EXPECT_EQ(bits(s.process(0.0)), bits(0.0));
  s.reset(2.0);
  EXPECT_EQ(s.process(2.0), 2.0);
  s.reset(2); // an integer target, as the oversampling factor is
  EXPECT_EQ(s.process(2.0), 2.0);
  EXPECT_EQ(s.pole, pole);
}
