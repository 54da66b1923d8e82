// The block-wise audio path against the per-sample reference on every instruction-set path and
// in both layouts: the block lengths that split the internal chunks and vector widths unevenly,
// "Oversample" and "Main Bypass" switched at such boundaries, final states compared bit for bit.
#include "chain_fixture.h"

#include "dsp/CpuDispatch.h"

#include <cmath>
#include <tuple>

namespace
{
class FastPath : public ::testing::TestWithParam<std::tuple<KernelIsa, int>>
{
protected:
  void SetUp() override
  {
    if (!kernelIsaSupported(std::get<0>(GetParam()))) GTEST_SKIP() << "path not available here";
    forceKernelIsa(std::get<0>(GetParam()));
  }
  void TearDown() override { forceKernelIsa(KernelIsa::kAvx2); }
};

TEST_P(FastPath, EqualsTheReferenceAcrossLengthsAndSwitches)
{
  chain::Pair p(48000.0, std::get<1>(GetParam()));
  chain::BusySetting(p);
  const int lengths[] = {0, 1, 7, 64, 511, 512, 513, 4096};
  for (int os : {0, 1})
  {
    p.Set(Quillmere::kOversample, os);
    for (int n : lengths) ASSERT_TRUE(p.Run(n)) << "oversample " << os << " length " << n;
  }
  // Switches landing inside what would otherwise be one chunk or one vector group.
  const struct
  {
    int index;
    double value;
    int frames;
  } switches[] = {{Quillmere::kOversample, 0, 129}, {Quillmere::kOversample, 1, 3},
                  {Quillmere::kMainBypass, 0, 77},  {Quillmere::kMainBypass, 1, 255},
                  {Quillmere::kOversample, 0, 5},   {Quillmere::kMainBypass, 0, 1},
                  {Quillmere::kMainBypass, 1, 130}, {Quillmere::kOversample, 1, 4096}};
  for (const auto& s : switches)
  {
    p.Set(s.index, s.value);
    ASSERT_TRUE(p.Run(s.frames)) << s.index << " = " << s.value;
  }
  p.ExpectSameState();
}

// Once every glide has ended the block update finds nothing to change and skips; each kind of
// change must still reach the sections at the next block, and the update must settle again.
TEST_P(FastPath, SettledUpdateStillTakesEveryChange)
{
  chain::Pair p(48000.0, std::get<1>(GetParam()));
  chain::BusySetting(p);
  auto settle = [&]
  {
    for (int b = 0; b < 900; ++b) ASSERT_TRUE(p.Run(32));
  };
  settle();
  const struct
  {
    int index;
    double value;
  } changes[] = {{Quillmere::kSatGain0 + 3, -7.5}, // an "S-" gain: pre and post sections
                 {Quillmere::kSatGain0 + 9, 0.0},
                 {Quillmere::kEqGain0 + 4, 9.0}, // an "E-" gain: its Q changes with it
                 {Quillmere::kEqGain0, 0.0}};
  for (const auto& c : changes)
  {
    p.Set(c.index, c.value);
    ASSERT_TRUE(p.Run(32)) << c.index;
    settle();
  }
  // A band switched off and on again acts at once, with the smoothers settled.
  for (double on : {0.0, 1.0})
  {
    p.Set(Quillmere::kBandBypass0 + 6, on);
    for (int b = 0; b < 3; ++b) ASSERT_TRUE(p.Run(32)) << on;
  }
  p.ExpectSameState();
}

// Gains of 1 and 2 dB leave each smoother exactly on its target, so the update skips from the
// first block on. A change of Q alone (a gain one step of the double grid away, which the smoother
// does not see) and a new sample rate alone must still reach the sections.
TEST_P(FastPath, SettledUpdateTakesAQOrARateChangeAlone)
{
  chain::Pair p(48000.0, std::get<1>(GetParam()));
  for (int k = 0; k < Quillmere::kNumBands; ++k)
  {
    p.Set(Quillmere::kEqGain0 + k, 2.0);
    p.Set(Quillmere::kSatGain0 + k, 1.0);
  }
  p.Reset();
  for (int b = 0; b < 4; ++b) ASSERT_TRUE(p.Run(32));

  const double nudged = std::nextafter(2.0, 3.0);
  const double before = p.Plug().eqQ[4];
  for (double g : {nudged, 2.0})
  {
    p.Plug().eqGainDb[4] = g;
    p.ref->set(Quillmere::kEqGain0 + 4, g);
    for (int b = 0; b < 2; ++b) ASSERT_TRUE(p.Run(32));
    ASSERT_NE(p.Plug().eqQ[4] == before, g == nudged);
    p.ExpectSameState();
  }

  p.host.SetSampleRate(44100.0);
  ASSERT_EQ(p.host.Initialize(), AAX_SUCCESS);
  p.ref->sampleRate = 44100.0;
  p.ref->reset();
  for (int b = 0; b < 2; ++b) ASSERT_TRUE(p.Run(32));
  p.ExpectSameState();
}

INSTANTIATE_TEST_SUITE_P(PathsAndLayouts, FastPath,
                         ::testing::Combine(::testing::Values(KernelIsa::kGeneric, KernelIsa::kAvx2),
                                            ::testing::Values(1, 2)));
} // namespace
