// The reset hook: what it clears, what it snaps onto the targets and what it leaves alone.
#include "HostDouble.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
// Puts recognisable values into every state the hook touches or must leave alone.
void Dirty(Quillmere& q)
{
  for (OSAA* f : {&q.interpolatorL, &q.interpolatorR, &q.decimatorL, &q.decimatorR})
  {
    for (int i = 0; i < 129; ++i) f->history[i] = f->coeffs[i] = 0.25 + i;
    f->denormalOffset = -1e-15;
  }
  for (OSEQ* f : {&q.eqDecimatorL, &q.eqDecimatorR})
  {
    for (double& h : f->history) h = 3.0;
    for (double& c : f->coeffs) c = 4.0;
  }
  for (maxiDelayline* d : {&q.dryDelayL, &q.dryDelayR})
  {
    d->position = 11;
    d->output = 0.5;
    d->memory[3] = 0.75;
  }
  for (Biquad* b : {&q.satPreFilters[0], &q.satPostFilters[7], &q.eqFilters[19]})
  {
    b->z1 = 0.125;
    b->z2 = -0.125;
  }
  q.osHeldOutL = 0.3;
  q.osHeldOutR = -0.3;
  q.denormalOffset = -1e-15;
  q.eqQ[4] = 0.55;
  for (ParamSmoother* s : {&q.osFactorSmoother, &q.inputGainSmoother, &q.mixSmoother, &q.eqGainSmoothers[9]})
  {
    s->state = 42.0;
    s->pole = 0.5;
    s->inputWeight = 0.5;
  }
}

// The object's bytes from the first DSP member to the end of the smoothers.
std::vector<uint8_t> Snapshot(const Quillmere& q)
{
  const auto* begin = reinterpret_cast<const uint8_t*>(&q.interpolatorL);
  const auto* end = reinterpret_cast<const uint8_t*>(&q.mixSmoother) + sizeof q.mixSmoother;
  return {begin, end};
}
} // namespace

TEST(Reset, ClearsHistoriesRewindsDelaysAndSnapsSmoothers)
{
  HostDouble host;
  ASSERT_TRUE(host.CreateAndInitialize());
  ASSERT_EQ(host.SetParam("45", 1.0), AAX_SUCCESS);  // Oversample on
  ASSERT_EQ(host.SetParam("23", 0.4), AAX_SUCCESS);  // Mix 40 %
  ASSERT_EQ(host.SetParam("7", 0.75), AAX_SUCCESS);  // E-2 kHz +6 dB
  ASSERT_EQ(host.SetParam("15", 0.25), AAX_SUCCESS); // S-500 Hz -6 dB
  Quillmere& q = host.Plug();
  Dirty(q);
  q.OnReset();

  for (const OSAA* f : {&q.interpolatorL, &q.interpolatorR, &q.decimatorL, &q.decimatorR})
  {
    for (int i = 0; i < 129; ++i) ASSERT_EQ(f->history[i] + f->coeffs[i], 0.0);
    EXPECT_EQ(f->denormalOffset, -1e-15); // keeps its sign
  }
  for (const OSEQ* f : {&q.eqDecimatorL, &q.eqDecimatorR})
  {
    for (double h : f->history) ASSERT_EQ(h, 0.0);
    for (double c : f->coeffs) ASSERT_EQ(c, 0.0);
  }
  for (const maxiDelayline* d : {&q.dryDelayL, &q.dryDelayR})
  {
    EXPECT_EQ(d->position, 0);
    EXPECT_EQ(d->output, 0.0);
    EXPECT_EQ(d->memory[3], 0.75); // slots kept
  }
  EXPECT_EQ(q.osFactorSmoother.state, 2.0);
  EXPECT_EQ(q.mixSmoother.state, 0.4);
  EXPECT_EQ(q.inputGainSmoother.state, 1.0);
  EXPECT_EQ(q.outputGainSmoother.state, 1.0);
  EXPECT_EQ(q.eqGainSmoothers[6].state, 6.0);
  EXPECT_EQ(q.satGainSmoothers[4].state, -6.0);
  EXPECT_EQ(q.satCutGainSmoothers[4].state, 6.0);
  EXPECT_EQ(q.eqGainSmoothers[9].state, 0.0);
  EXPECT_EQ(q.mixSmoother.pole, 0.5); // coefficients kept
  EXPECT_EQ(q.mixSmoother.inputWeight, 0.5);

  // Left alone: the sixty sections, the plug-in's offset, eqQ and the held oversampled pair.
  EXPECT_EQ(q.satPreFilters[0].z1, 0.125);
  EXPECT_EQ(q.satPostFilters[7].z2, -0.125);
  EXPECT_EQ(q.eqFilters[19].z1, 0.125);
  EXPECT_EQ(q.denormalOffset, -1e-15);
  EXPECT_EQ(q.eqQ[4], 0.55);
  EXPECT_EQ(q.osHeldOutL, 0.3);
  EXPECT_EQ(q.osHeldOutR, -0.3);
}

TEST(Reset, TwiceLeavesTheSameStateAsOnce)
{
  HostDouble host;
  ASSERT_TRUE(host.CreateAndInitialize());
  ASSERT_EQ(host.SetParam("21", 0.9), AAX_SUCCESS);
  Quillmere& q = host.Plug();
  Dirty(q);
  q.OnReset();
  const auto once = Snapshot(q);
  static_cast<iplug::IPlugProcessor&>(q).OnReset(); // the kit's way in
  EXPECT_EQ(Snapshot(q), once);
}

TEST(Reset, HostInitialisationEndsWithAReset)
{
  HostDouble host(96000.0);
  ASSERT_TRUE(host.Create());
  ASSERT_EQ(host.Plug().GetSampleRate(), 48000.0);
  Dirty(host.Plug());
  ASSERT_EQ(host.Initialize(), AAX_SUCCESS);
  EXPECT_EQ(host.Plug().GetSampleRate(), 96000.0);
  EXPECT_EQ(host.Plug().mixSmoother.state, 1.0);
  EXPECT_EQ(host.Plug().dryDelayL.position, 0);
}
