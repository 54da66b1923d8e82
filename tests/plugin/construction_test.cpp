// The freshly created object: cached values, configuration and kit state before and after the
// host initialises it.
#include "HostDouble.h"

#include <gtest/gtest.h>

TEST(Construction, FreshObjectHoldsTheDefaultsCachedValues)
{
  HostDouble host;
  ASSERT_TRUE(host.Create());
  Quillmere& q = host.Plug();
  EXPECT_EQ(q.inputGain, 1.0);
  EXPECT_EQ(q.outputGain, 1.0);
  EXPECT_EQ(q.mix, 1.0);
  for (int k = 0; k < Quillmere::kNumBands; ++k)
  {
    EXPECT_EQ(q.eqGainDb[k], 0.0);
    EXPECT_EQ(q.satGainDb[k], 0.0);
    EXPECT_EQ(q.satCutGainDb[k], 0.0);
    EXPECT_TRUE(std::signbit(q.satCutGainDb[k].load())); // the negated zero
    EXPECT_EQ(q.eqQ[k], 0.05);
    EXPECT_EQ(q.bandBypass[k], 1);
  }
  EXPECT_EQ(q.mainBypass, 1);
  EXPECT_EQ(q.oversampleFactor, 0);
  EXPECT_EQ(q.dryDelayLength, 16);
  EXPECT_EQ(q.osHeldOutL, 0.0);
  EXPECT_EQ(q.osHeldOutR, 0.0);
  EXPECT_EQ(q.denormalOffset, 1e-15);
}
