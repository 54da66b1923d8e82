#pragma once
// Drives a plug-in instance and the plain reference model side by side with the same parameter
// values and the same input, and compares them bit for bit.
#include "HostDouble.h"
#include "reference_chain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace chain
{
inline bool Same(double a, double b)
{
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// Input of frame j: two sines and a little noise, left and right different.
inline double Signal(int channel, long j, double level = 0.8)
{
  const double t = static_cast<double>(j);
  const unsigned h = static_cast<unsigned>(j * 2654435761u + channel * 40503u);
  const double noise = (static_cast<double>(h % 20001u) / 10000.0 - 1.0) * 0.05;
  return level * (0.6 * std::sin(0.031 * t + channel) + 0.4 * std::sin(0.4101 * t)) + noise;
}

class Pair
{
public:
  explicit Pair(double sampleRate = 48000.0, int channels = 2) : host(sampleRate, channels)
  {
    EXPECT_TRUE(host.CreateAndInitialize());
    ref = std::make_unique<reference::Chain>();
    ref->sampleRate = sampleRate;
    ref->outputsConnected = channels;
    ref->reset(); // as the host's initialisation resets the plug-in
  }

  Quillmere& Plug() { return host.Plug(); }

  void Set(int index, double value)
  {
    ASSERT_TRUE(Plug().GetParam(index)->Set(value));
    Plug().OnParamChange(index);
    ref->set(index, value);
  }

  void Reset()
  {
    Plug().OnReset();
    ref->reset();
  }

  // One block through both; false at the first sample that differs. With compare false only the
  // plug-in's output is kept (for input beyond single precision, where the chain's arithmetic is
  // not fixed bit for bit).
  bool Run(int nFrames, const std::vector<double>* customL = nullptr,
           const std::vector<double>* customR = nullptr, bool compare = true)
  {
    const int n = nFrames > 0 ? nFrames : 0;
    std::vector<double> inL(n + 1), inR(n + 1), outL(n + 1, 7.0), outR(n + 1, 7.0), rL(n + 1, 7.0),
        rR(n + 1, 7.0);
    for (int j = 0; j < n; ++j)
    {
      inL[j] = customL ? (*customL)[j] : Signal(0, frame + j);
      inR[j] = customR ? (*customR)[j] : Signal(1, frame + j);
    }
    double* in[2] = {inL.data(), inR.data()};
    double* out[2] = {outL.data(), outR.data()};
    double* rout[2] = {rL.data(), rR.data()};
    Plug().ProcessBlock(in, out, nFrames);
    ref->process(in, rout, nFrames);
    frame += n;
    lastL = outL;
    lastR = outR;
    if (!compare) return true;
    for (int j = 0; j <= n; ++j)
    {
      if (!Same(outL[j], rL[j]) || !Same(outR[j], rR[j]))
      {
        ADD_FAILURE() << "frame " << j << " of " << nFrames << ": " << outL[j] << " vs " << rL[j] << ", "
                      << outR[j] << " vs " << rR[j];
        return false;
      }
    }
    EXPECT_EQ(Plug().GetLatency(), ref->latency);
    return true;
  }

  // Every piece of carried state, bitwise.
  void ExpectSameState()
  {
    Quillmere& q = Plug();
    const reference::Chain& r = *ref;
    auto sections = [](const Biquad* s, const reference::Section* t, const char* what)
    {
      for (int i = 0; i < 20; ++i)
      {
        EXPECT_TRUE(Same(s[i].z1, t[i].z1) && Same(s[i].z2, t[i].z2)) << what << " state " << i;
        EXPECT_TRUE(Same(s[i].a0, t[i].a0) && Same(s[i].a1, t[i].a1) && Same(s[i].a2, t[i].a2) &&
                    Same(s[i].b1, t[i].b1) && Same(s[i].b2, t[i].b2))
            << what << " coefficients " << i;
      }
    };
    sections(q.satPreFilters, r.pre, "pre");
    sections(q.satPostFilters, r.post, "post");
    sections(q.eqFilters, r.eq, "eq");
    const OSAA* fir[] = {&q.interpolatorL, &q.decimatorL, &q.interpolatorR, &q.decimatorR};
    const reference::Interpolator* rfir[] = {&r.upL, &r.downL, &r.upR, &r.downR};
    for (int f = 0; f < 4; ++f)
    {
      EXPECT_TRUE(Same(fir[f]->denormalOffset, rfir[f]->offset)) << f;
      EXPECT_EQ(std::memcmp(fir[f]->history, rfir[f]->h, sizeof rfir[f]->h), 0) << "half-band " << f;
    }
    EXPECT_EQ(std::memcmp(q.eqDecimatorL.history, r.eqDownL.h, sizeof r.eqDownL.h), 0);
    EXPECT_EQ(std::memcmp(q.eqDecimatorR.history, r.eqDownR.h, sizeof r.eqDownR.h), 0);
    EXPECT_TRUE(Same(q.denormalOffset, r.offset));
    EXPECT_TRUE(Same(q.osHeldOutL, r.heldL) && Same(q.osHeldOutR, r.heldR));
    for (int k = 0; k < 10; ++k)
    {
      EXPECT_TRUE(Same(q.eqQ[k], r.eqQ[k])) << k;
      EXPECT_TRUE(Same(q.satGainSmoothers[k].state, r.satS[k].state)) << k;
      EXPECT_TRUE(Same(q.satCutGainSmoothers[k].state, r.cutS[k].state)) << k;
      EXPECT_TRUE(Same(q.eqGainSmoothers[k].state, r.eqS[k].state)) << k;
    }
    EXPECT_TRUE(Same(q.osFactorSmoother.state, r.factorS.state));
    EXPECT_TRUE(Same(q.inputGainSmoother.state, r.driveS.state));
    EXPECT_TRUE(Same(q.outputGainSmoother.state, r.gainS.state));
    EXPECT_TRUE(Same(q.mixSmoother.state, r.mixS.state));
    EXPECT_EQ(q.dryDelayL.position, r.dryL.position);
    EXPECT_EQ(q.dryDelayR.position, r.dryR.position);
    EXPECT_EQ(std::memcmp(q.dryDelayL.memory, r.dryL.slots.data(), 80 * sizeof(double)), 0);
    EXPECT_EQ(std::memcmp(q.dryDelayR.memory, r.dryR.slots.data(), 80 * sizeof(double)), 0);
  }

  HostDouble host;
  std::unique_ptr<reference::Chain> ref;
  long frame = 0;
  std::vector<double> lastL, lastR;
};

// Every band gain non-zero, a drive, a mix and an output gain: the sound of a busy setting.
inline void BusySetting(Pair& p)
{
  const double eq[10] = {3.5, -6, 12, -12, 1.5, -2.5, 7, -9, 4.5, -0.5};
  const double sat[10] = {-4, 9, 0.5, -12, 12, 2, -7.5, 5, -1, 8};
  for (int k = 0; k < 10; ++k)
  {
    p.Set(k, eq[k]);
    p.Set(10 + k, sat[k]);
  }
  p.Set(Quillmere::kInputGain, 9);
  p.Set(Quillmere::kOutputGain, -3);
  p.Set(Quillmere::kMix, 80);
}
} // namespace chain
