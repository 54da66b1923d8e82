// The parameter-change hook: each parameter's value turned into its cached processing value.
#include "HostDouble.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

// Maps a parameter index to the cached member its hook should write. Indices 10 to 19 are shifted
// down by 10 and 34 to 43 by 34. The last return also catches the band modes and out-of-range
// indices, so a table row for one of those would be compared with oversampleFactor.
double Cached(const Quillmere& q, int index)
{
  if (index < 10) return q.eqGainDb[index];
  if (index < 20) return q.satGainDb[index - 10];
  if (index == Quillmere::kInputGain) return q.inputGain;
  if (index == Quillmere::kOutputGain) return q.outputGain;
  if (index == Quillmere::kMix) return q.mix;
  if (index == Quillmere::kMainBypass) return q.mainBypass;
  if (index > Quillmere::kMainBypass && index < Quillmere::kOversample) return q.bandBypass[index - 34];
  return q.oversampleFactor;
}

// The value is the plain parameter value, in dB, percent or 0/1, while expected is what the hook
// caches from it.
struct Case
{
  int index;
  double value;
  double expected;
};

class Hook : public ::testing::TestWithParam<Case>
{
};
} // namespace

TEST_P(Hook, ConvertsTheParameterValue)
{
  HostDouble host;
  ASSERT_TRUE(host.Create());
  Quillmere& q = host.Plug();
  const Case& c = GetParam();
  ASSERT_TRUE(q.GetParam(c.index)->Set(c.value));
  // Setting the IParam directly does not run the hook, so the test has to call it before it reads
  // the cache.
  q.OnParamChange(c.index);
  EXPECT_DOUBLE_EQ(Cached(q, c.index), c.expected);
  // A saturator gain is cached twice, as set and negated, and Cached returns the first of the two.
  // Index 15 at 5 dB must give 5 and -5.
  if (c.index >= 10 && c.index < 20)
  {
    EXPECT_EQ(q.satCutGainDb[c.index - 10], -c.value);
  }
}

// Input is doubled in dB: 12 becomes 10^(24/20) = 10^1.2, about 15.85. Output is not: 12 gives
// 10^(12/20) = 10^0.6, about 3.98.
INSTANTIATE_TEST_SUITE_P(Table, Hook,
                         ::testing::Values(Case{0, -7.25, -7.25}, Case{9, 12, 12}, Case{15, 5, 5},
                                           Case{19, -12, -12}, Case{20, 12, std::pow(10.0, 1.2)},
                                           Case{20, -12, std::pow(10.0, -1.2)}, Case{20, 0, 1.0},
                                           Case{20, 6, std::pow(10.0, 0.6)},
                                           Case{21, 12, std::pow(10.0, 0.6)},
                                           Case{21, -12, std::pow(10.0, -0.6)}, Case{22, 100, 1.0},
                                           Case{22, 50, 0.5}, Case{22, 0, 0.0}, Case{33, 0, 0},
                                           Case{34, 0, 0}, Case{43, 0, 0}, Case{44, 1, 2}, Case{44, 0, 0}));

TEST(HookEdges, InputIsTwiceTheDecibelScaleOfOutput)
{
  HostDouble host;
  ASSERT_TRUE(host.Create());
  Quillmere& q = host.Plug();
  q.GetParam(Quillmere::kInputGain)->Set(6);
  q.GetParam(Quillmere::kOutputGain)->Set(12);
  q.OnParamChange(Quillmere::kInputGain);
  q.OnParamChange(Quillmere::kOutputGain);
  // Both sides come from the same exponent, 12/20, so exact equality can be asked for.
  EXPECT_EQ(q.inputGain, q.outputGain);
}

TEST(HookEdges, OversampleSetsFactorAndDelayTogether)
{
  HostDouble host;
  ASSERT_TRUE(host.Create());
  Quillmere& q = host.Plug();
  q.GetParam(Quillmere::kOversample)->Set(1);
  q.OnParamChange(Quillmere::kOversample);
  EXPECT_EQ(q.oversampleFactor, 2);
  EXPECT_EQ(q.dryDelayLength, 80);
  q.GetParam(Quillmere::kOversample)->Set(0);
  q.OnParamChange(Quillmere::kOversample);
  EXPECT_EQ(q.oversampleFactor, 0);
  EXPECT_EQ(q.dryDelayLength, 16);
}

// Indices outside the table and the band modes touch no cached value.
TEST(HookEdges, OutOfRangeIndicesAndBandModesChangeNothing)
{
  HostDouble host;
  ASSERT_TRUE(host.Create());
  Quillmere& q = host.Plug();
  for (int i = 0; i < Quillmere::kNumParams; ++i)
    if (i < 23 || i > 32) q.GetParam(i)->Set(q.GetParam(i)->GetMin() + 0.5 * q.GetParam(i)->GetRange());
  // The parameters changed, but their hooks have not run: the cached values are still the defaults'.
  for (int i = 23; i <= 32; ++i) q.GetParam(i)->Set(1);
  // 45 is the first index past the table. The last entry is the smallest int, written as a
  // subtraction because 2147483648 does not fit an int literal.
  for (int index : {45, -1, 1000, 23, 27, 32, -2147483647 - 1}) q.OnParamChange(index);
  EXPECT_EQ(q.mix, 1.0);
  EXPECT_EQ(q.inputGain, 1.0);
  EXPECT_EQ(q.outputGain, 1.0);
  EXPECT_EQ(q.mainBypass, 1);
  EXPECT_EQ(q.oversampleFactor, 0);
  EXPECT_EQ(q.dryDelayLength, 16);
  for (int k = 0; k < 10; ++k)
  {
    EXPECT_EQ(q.eqGainDb[k], 0.0);
    EXPECT_EQ(q.satGainDb[k], 0.0);
    EXPECT_EQ(q.bandBypass[k], 1);
  }
}

// The host path reaches the hook at once, on the caller's thread.
TEST(HookEdges, HostChangeRunsTheHook)
{
  HostDouble host;
  ASSERT_TRUE(host.CreateAndInitialize());
  // Host identifiers are the index plus one, so "23" reaches index 22. The normalised 0.25 becomes
  // 25 percent and is cached as 0.25.
  ASSERT_EQ(host.SetParam("23", 0.25), AAX_SUCCESS); // "Mix"
  EXPECT_EQ(host.Plug().mix, 0.25);
  ASSERT_EQ(host.SetParam("45", 1.0), AAX_SUCCESS); // "Oversample"
  EXPECT_EQ(host.Plug().dryDelayLength, 80);
}
