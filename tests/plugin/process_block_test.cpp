// The audio callback against the plain reference model, bit for bit, and the behaviour at its
// edges: empty blocks, pass-through, latency, glides, the band and main switches, the mix, the
// saturator's limits, "Oversample" switching, and the mends for non-finite values and low rates.
#include "chain_fixture.h"

#include <algorithm>
#include <limits>

using chain::Pair;

namespace
{
// One step of a scenario: an optional action, then a block. Besides -1, an index of -2 asks for a
// reset before the block, as in {64, -2}. A lone negative number such as {-3} is a block length,
// not an index.
struct Event
{
  int frames;     // block length
  int index = -1; // parameter set before the block, -1 for none
  double value = 0.0;
};

// When busy is set, the shared busy setting is applied before the first event, so its glides start
// in the first block.
struct Scenario
{
  const char* name;
  double rate;
  bool busy;
  std::vector<Event> events;
};

class MatchesReference : public ::testing::TestWithParam<Scenario>
{
};

TEST_P(MatchesReference, SampleBySampleAndFinalState)
{
  const Scenario& s = GetParam();
  Pair p(s.rate);
  if (s.busy) chain::BusySetting(p);
  for (const Event& e : s.events)
  {
    if (e.index >= 0) p.Set(e.index, e.value);
    if (e.index == -2) p.Reset();
    // Stops at the first failing block, since state carries over and later blocks would only
    // repeat the failure.
    ASSERT_TRUE(p.Run(e.frames));
  }
  p.ExpectSameState();
}

// The lengths around 512 probe block-size edges. At 22050 Hz the 16 kHz saturator band lies above
// half the rate (16000 / 22050 = 0.73) and is held at 0.49. At 8000 Hz the saturator bands from 4
// kHz up are held, and so are the equalizer's 8 and 16 kHz bands despite its doubled rate.
constexpr int kOS = Quillmere::kOversample, kBypass = Quillmere::kMainBypass;
INSTANTIATE_TEST_SUITE_P(
    Scenarios, MatchesReference,
    ::testing::Values(
        Scenario{"defaults", 48000, false, {{512}, {512}}},
        Scenario{"busy", 48000, true, {{0}, {1}, {7}, {64}, {511}, {512}, {513}, {4096}}},
        Scenario{"busyOversampled", 48000, true, {{64, kOS, 1}, {1}, {7}, {511}, {512}, {513}, {4096}}},
        Scenario{
            "oversampleSwitching",
            48000,
            true,
            {{300}, {77, kOS, 1}, {900}, {5, kOS, 0}, {3000}, {64, kOS, 1}, {64, -2}, {200, kOS, 0}, {64}}},
        Scenario{"mainBypassSwitching",
                 44100,
                 true,
                 {{100},
                  {50, kBypass, 0},
                  {50},
                  {70, kBypass, 1},
                  {33, kOS, 1},
                  {20, kBypass, 0},
                  {-3},
                  {90, kBypass, 1}}},
        Scenario{"glidesAndBands",
                 96000,
                 false,
                 {{64, 3, 12},
                  {64, 13, -9},
                  {64, 34 + 3, 0},
                  {64},
                  {64, 34 + 3, 1},
                  {64, 20, -12},
                  {64, 21, 12},
                  {64, 22, 0},
                  {1000, 22, 100}}},
        Scenario{"lowRateHeldBands", 22050, true, {{512}, {512, kOS, 1}, {512}}},
        Scenario{"veryLowRate", 8000, true, {{256}, {256, kOS, 1}, {256}}},
        Scenario{"highRate", 192000, true, {{1024, kOS, 1}, {1024}}}),
    [](const ::testing::TestParamInfo<Scenario>& i) { return std::string(i.param.name); });

TEST(ProcessBlock, EmptyBlocksUpdateTheSectionsAndReportLatency)
{
  for (int frames : {0, -1, -64})
  {
    Pair p;
    p.Set(2, 12);
    p.Set(kOS, 1);
    Quillmere& q = p.Plug();
    const double offset = q.denormalOffset;
    ASSERT_TRUE(p.Run(frames));
    EXPECT_EQ(p.lastL[0], 7.0); // nothing written
    EXPECT_EQ(p.lastR[0], 7.0);
    // The offset changes sign once per frame, so a block without frames must leave it as it was.
    EXPECT_EQ(q.denormalOffset, offset);
    EXPECT_GT(q.eqFilters[4].peakGain, 0.0); // the glide began
    // Sections 4 and 5 are the left and right of band 2. Each takes its own step of the shared
    // gain smoother, so the right one is a step further along the glide.
    EXPECT_GT(q.eqFilters[5].peakGain, q.eqFilters[4].peakGain);
    EXPECT_EQ(q.GetLatency(), 80);
    ASSERT_TRUE(p.Run(64)); // and the states stayed with the reference
  }
}

TEST(ProcessBlock, PassThroughCopiesConnectedChannelsOnly)
{
  for (int channels : {1, 2})
  {
    Pair p(48000, channels);
    chain::BusySetting(p);
    p.Set(kBypass, 0);
    Quillmere& q = p.Plug();
    const Biquad before = q.satPreFilters[0];
    // The 7.0 fill marks untouched samples. With one channel connected the right output must still
    // hold it after the call.
    std::vector<double> inL(256), inR(256), outL(256, 7.0), outR(256, 7.0);
    for (int j = 0; j < 256; ++j)
    {
      inL[j] = chain::Signal(0, j) * 1e3;
      inR[j] = chain::Signal(1, j);
    }
    double* in[2] = {inL.data(), inR.data()};
    double* out[2] = {outL.data(), outR.data()};
    // Calls the plug-in directly, so this block is judged against the input and not against the
    // reference model.
    q.ProcessBlock(in, out, 256);
    EXPECT_EQ(outL, inL);
    if (channels == 2)
      EXPECT_EQ(outR, inR);
    else
      EXPECT_TRUE(std::all_of(outR.begin(), outR.end(), [](double v) { return v == 7.0; }));
    EXPECT_EQ(q.GetLatency(), 0);
    EXPECT_NE(q.satPreFilters[0].peakGain, before.peakGain); // the block update still ran
    EXPECT_EQ(q.satPreFilters[0].z1, before.z1);             // nothing else moved
  }
}

TEST(ProcessBlock, LatencyIsReportedOncePerChange)
{
  HostDouble host;
  ASSERT_TRUE(host.CreateAndInitialize());
  std::vector<std::vector<float>> in(2, std::vector<float>(64, 0.1f)), out(2, std::vector<float>(64));
  auto render = [&] { host.Render(in, out, 64); };
  render();
  render();
  ASSERT_EQ(host.SetParam(kOS, 1.0), AAX_SUCCESS);
  render();
  render();
  ASSERT_EQ(host.SetParam(kBypass, 0.0), AAX_SUCCESS);
  render();
  ASSERT_EQ(host.SetParam(kBypass, 1.0), AAX_SUCCESS);
  // Both switches change before the next render, so the host sees one report, from 0 straight to
  // 16, and no 80 in between.
  ASSERT_EQ(host.SetParam(kOS, 0.0), AAX_SUCCESS);
  render();
  render();
  EXPECT_EQ(host.mLatencyReports, (std::vector<int32_t>{16, 80, 0, 16}));
}

TEST(ProcessBlock, FirstBlockAfterAJumpGlidesWithTheFinalQ)
{
  Pair p;
  p.Set(0, 12);
  ASSERT_TRUE(p.Run(32));
  const Quillmere& q = p.Plug();
  // Q follows the target at once, 12 / 12 + 0.05 = 1.05, while the gain still glides.
  EXPECT_EQ(q.eqFilters[0].Q, 1.05);
  EXPECT_EQ(q.eqFilters[1].Q, 1.05);
  // At 48000 Hz the smoother keeps exp(-2 pi / 24) = 0.77 of its state per step. The first step
  // toward 12 gives 12 * 0.23 = 2.76 for the left section and the second gives 4.89 for the right.
  EXPECT_NEAR(q.eqFilters[0].peakGain, 2.76, 0.005);
  EXPECT_NEAR(q.eqFilters[1].peakGain, 4.89, 0.005);
  EXPECT_EQ(q.satPreFilters[0].Q, 0.4);
  EXPECT_EQ(q.eqFilters[2].Q, 0.05);
}

// The band switch multiplies the smoothed gain, so it cuts to 0 dB immediately while the smoother
// keeps running underneath. When the band returns, it picks up the smoother wherever it has got
// to.
TEST(ProcessBlock, BandSwitchActsWithoutAGlide)
{
  Pair p;
  p.Set(14, 8);
  p.Set(4, -8);
  p.Reset(); // settled on the targets
  ASSERT_TRUE(p.Run(16));
  p.Set(34 + 4, 0);
  ASSERT_TRUE(p.Run(16));
  const Quillmere& q = p.Plug();
  for (const Biquad* s : {&q.satPreFilters[8], &q.satPostFilters[9], &q.eqFilters[8]})
    EXPECT_EQ(s->peakGain, 0.0);
  p.Set(14, 0); // the smoother goes on toward the new target meanwhile
  ASSERT_TRUE(p.Run(16));
  ASSERT_TRUE(p.Run(16));
  p.Set(34 + 4, 1);
  ASSERT_TRUE(p.Run(16));
  // Section 9 takes the second of the two steps in a block, so its gain equals the state the
  // smoother is left with.
  EXPECT_EQ(q.satPreFilters[9].peakGain, q.satGainSmoothers[4].state);
  EXPECT_GT(q.satPreFilters[9].peakGain, 0.0);
  // Three blocks of two steps each have passed since the target became 0, leaving about 8 * 0.77^6
  // = 1.7 dB, well under the bound of 4.
  EXPECT_LT(q.satPreFilters[9].peakGain, 8.0 * 0.5);
}

TEST(ProcessBlock, DryOnlyMixIsTheDelayedInput)
{
  for (double os : {0.0, 1.0})
  {
    Pair p;
    chain::BusySetting(p);
    p.Set(Quillmere::kMix, 0);
    p.Set(kOS, os);
    p.Reset();
    ASSERT_TRUE(p.Run(1000));
    const int delay = os == 1.0 ? 80 : 16;
    for (int j = delay; j < 1000; ++j)
    {
      // The tolerance leaves room for the 1e-15 offset that is subtracted from the output, plus
      // rounding.
      ASSERT_NEAR(p.lastL[j], chain::Signal(0, j - delay), 1.5e-15) << j;
      ASSERT_NEAR(p.lastR[j], chain::Signal(1, j - delay), 1.5e-15) << j;
    }
  }
}

// Two runs differ in output gain alone. After the delayed dry half is taken off, the wet remainder
// of b must be that of a times 10^(-12/20), about 0.25. The resets put the smoothers on their
// targets, so no glide disturbs the ratio.
TEST(ProcessBlock, OutputScalesTheWetPartOnly)
{
  Pair a, b;
  for (Pair* p : {&a, &b})
  {
    p->Set(Quillmere::kMix, 50);
    p->Set(Quillmere::kInputGain, 6);
  }
  b.Set(Quillmere::kOutputGain, -12);
  a.Reset();
  b.Reset();
  ASSERT_TRUE(a.Run(800));
  ASSERT_TRUE(b.Run(800));
  const double gain = std::pow(10.0, -12.0 / 20.0);
  for (int j = 16; j < 800; ++j)
  {
    const double dry = 0.5 * chain::Signal(0, j - 16);
    EXPECT_NEAR(b.lastL[j] - dry, (a.lastL[j] - dry) * gain, 1e-9) << j;
  }
}

TEST(ProcessBlock, ImpulseComesOutWithTheLatency)
{
  for (double os : {0.0, 1.0})
  {
    Pair p;
    p.Set(kOS, os);
    p.Reset();
    std::vector<double> x(400, 0.0);
    // The impulse is small so that the saturator stays in its nearly linear range and the peak
    // shows the filter delay: frame 26 without oversampling, frame 90 with it.
    x[10] = 1e-3;
    ASSERT_TRUE(p.Run(400, &x, &x));
    const auto peak = std::max_element(p.lastL.begin(), p.lastL.end() - 1,
                                       [](double u, double v) { return std::fabs(u) < std::fabs(v); });
    EXPECT_EQ(peak - p.lastL.begin(), 10 + (os == 1.0 ? 80 : 16));
  }
}

struct SaturatorCase
{
  double inputDb;
  double oversample;
};

class Saturator : public ::testing::TestWithParam<SaturatorCase>
{
};

TEST_P(Saturator, LargeSignalLimitsAndUnitySmallSignalGain)
{
  const auto [inputDb, os] = GetParam();
  // Divided by 10 and not 20, because the input gain counts double in dB.
  const double G = std::pow(10.0, inputDb / 10.0);
  for (double level : {1e4, -1e4, 1e-5})
  {
    Pair p;
    p.Set(Quillmere::kInputGain, inputDb);
    p.Set(kOS, os);
    p.Reset();
    std::vector<double> x(3000, level);
    ASSERT_TRUE(p.Run(3000, &x, &x));
    // The shaper settles at 1 for large positive input and at -0.98 for large negative input, and
    // the drive is divided out afterwards. For a tiny level the drive cancels, so the output
    // equals the input.
    const double expected = level > 1.0 ? 1.0 / G : level < -1.0 ? -0.98 / G : level;
    EXPECT_NEAR(p.lastL[2999] / expected, 1.0, 1e-4) << level;
  }
}

INSTANTIATE_TEST_SUITE_P(Drives, Saturator,
                         ::testing::Values(SaturatorCase{12, 0}, SaturatorCase{12, 1}, SaturatorCase{-12, 0},
                                           SaturatorCase{0, 1}));

TEST(ProcessBlock, OversampleSwitchTakesEffectAtOnceBothWays)
{
  Pair p;
  p.Set(Quillmere::kInputGain, 6);
  p.Set(kOS, 1);
  p.Reset();
  Quillmere& q = p.Plug();
  ASSERT_TRUE(p.Run(1));
  EXPECT_NE(q.interpolatorL.history[0], 0.0); // oversampled from the first frame after a reset
  ASSERT_TRUE(p.Run(600));
  p.Set(kOS, 0);
  const std::vector<double> held(std::begin(q.interpolatorL.history), std::end(q.interpolatorL.history));
  ASSERT_TRUE(p.Run(400));
  EXPECT_EQ(q.GetLatency(), 16);
  // The factor smoother loses 23 percent per frame, so after 400 frames it is minute but not yet
  // zero. The choice of path must not depend on it having reached zero.
  EXPECT_GT(q.osFactorSmoother.state, 0.0);                                   // still decaying ...
  EXPECT_TRUE(std::equal(held.begin(), held.end(), q.interpolatorL.history)); // ... the filters stand still
  // ... and the signal keeps moving: no held constant in the frames after the switch.
  double spread = 0.0;
  for (int j = 20; j < 60; ++j) spread = std::max(spread, std::fabs(p.lastL[j] - p.lastL[20]));
  EXPECT_GT(spread, 0.1);
  // Switching back on resumes the old histories, without a reset in between.
  p.Set(kOS, 1);
  ASSERT_TRUE(p.Run(1));
  // One oversampled frame pushes two samples into the interpolator, so the value that was newest
  // before the pause moves from position 0 to 2.
  EXPECT_EQ(q.interpolatorL.history[2], held[0]);
  p.ExpectSameState();
}

TEST(ProcessBlock, NonFiniteInputIsMendedWithinABlockAndTheLatency)
{
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (double os : {0.0, 1.0})
    for (double bad : {nan, inf, -inf, 1e39, -3e300})
    {
      Pair p;
      chain::BusySetting(p);
      p.Set(kOS, os);
      std::vector<double> x(256);
      for (int j = 0; j < 256; ++j) x[j] = (j >= 100 && j < 110) ? bad : chain::Signal(0, j);
      // NaN and infinity enter as 0.0, exactly as the reference; values beyond single precision
      // overflow inside the sections, where only the recovery is fixed.
      const bool representable = !std::isfinite(bad);
      ASSERT_TRUE(p.Run(256, &x, &x, representable));
      // The cleanup runs at the end of a block, so the first block may still put out non-finite
      // samples and recovery is checked on this second one.
      ASSERT_TRUE(p.Run(256, nullptr, nullptr, representable));
      const int latency = os == 1.0 ? 80 : 16;
      for (int j = latency; j < 256; ++j) ASSERT_TRUE(std::isfinite(p.lastL[j])) << bad << " frame " << j;
      EXPECT_LT(std::fabs(p.lastL[255]), 4.0);
      if (representable) p.ExpectSameState();
    }
}

class Rates : public ::testing::TestWithParam<double>
{
};

TEST_P(Rates, ChainStaysFiniteAndFlatAtZeroDecibels)
{
  const double rate = GetParam();
  for (double os : {0.0, 1.0})
  {
    Pair flat(rate), busy(rate);
    chain::BusySetting(busy);
    for (Pair* p : {&flat, &busy})
    {
      p->Set(kOS, os);
      p->Reset();
    }
    std::vector<double> x(4096);
    for (int j = 0; j < 4096; ++j) x[j] = 1e-3 * std::sin(2.0 * 3.141592653589793 * 100.0 * j / rate);
    ASSERT_TRUE(flat.Run(4096, &x, &x));
    ASSERT_TRUE(busy.Run(4096));
    const int delay = os == 1.0 ? 80 : 16;
    // The first half is skipped to let filters and glides settle. The tolerance of about 1e-6 is
    // 0.1 percent of the tone's 1e-3 amplitude.
    for (int j = 2048; j < 4096; ++j)
    {
      ASSERT_NEAR(flat.lastL[j], x[j - delay], 2e-5 * 1e-3 + 1e-6) << rate << " frame " << j;
      ASSERT_TRUE(std::isfinite(busy.lastL[j]) && std::fabs(busy.lastL[j]) < 10.0) << rate << " frame " << j;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(HostRates, Rates,
                         ::testing::Values(8000, 16000, 22050, 32000, 44100, 96000, 192000));
} // namespace
