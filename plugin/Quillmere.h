#pragma once
// The plug-in class: one object per plug-in instance, holding every piece of processing state
// by value. Always created on the heap by MakePlug (the delay lines make it large).
#include "IPlugAAX.h"

#include "dsp/Biquad.h"
#include "dsp/OSAA.h"
#include "dsp/OSEQ.h"
#include "dsp/ParamSmoother.h"
#include "dsp/maxiDelayline.h"
#include "plugin/RelaxedAtomic.h"

class Quillmere final : public iplug::IPlugAAX
{
public:
  static constexpr int kNumParams = 45;
  static constexpr int kNumBands = 10;
  // Identity, shared by the configuration and the host description.
  static constexpr const char* kPluginName = "Quillmere";
  static constexpr const char* kMfrName = "Marrowick";
  static constexpr const char* kChannelIOStr = "1-1 2-2";
  static constexpr int kVersion = 0x00010100; // 1.1.0
  // 'QLM1', also the identifier of the state chunk.
  static constexpr int kUniqueID = 0x514C4D31;
  static constexpr int kMfrID = 0x4D72776B; // 'Mrwk'

  enum EParams
  {
    kEqGain0 = 0,   // 0..9 "E-31 Hz" ... "E-16 kHz"
    kSatGain0 = 10, // 10..19 "S-31 Hz" ... "S-16 kHz"
    kInputGain = 20,
    kOutputGain = 21,
    kMix = 22,
    kBandMode0 = 23, // 23..32 "Band 1 Mode" ... "Band 10 Mode"
    kMainBypass = 33,
    kBandBypass0 = 34, // 34..43 "Band 1 Bypass" ... "Band 10 Bypass"
    kOversample = 44,
  };

  explicit Quillmere(const iplug::InstanceInfo& info);
  ~Quillmere() override;

  using IPlugAAX::OnParamChange;
  void OnParamChange(int paramIdx) override;
  bool SerializeState(iplug::IByteChunk& chunk) const override;
  int UnserializeState(const iplug::IByteChunk& chunk, int startPos) override;
  void ProcessBlock(double** inputs, double** outputs, int nFrames) override;
  void OnReset() override;

  // Members in their fixed order. The cached parameter values (dryDelayLength to
  // oversampleFactor, except eqQ) are written by OnParamChange on host and main threads and read
  // by ProcessBlock and OnReset on the render thread, each as one relaxed atomic.
  OSAA interpolatorL, decimatorL, interpolatorR, decimatorR;
  OSEQ eqDecimatorL, eqDecimatorR;
  double osHeldOutL = 0.0, osHeldOutR = 0.0;
  RelaxedAtomic<int> dryDelayLength{16};
  RelaxedAtomic<double> inputGain{1.0}, outputGain{1.0}, mix{1.0};
  RelaxedAtomic<double> eqGainDb[kNumBands];
  double eqQ[kNumBands] = {0.05, 0.05, 0.05, 0.05, 0.05, 0.05, 0.05, 0.05, 0.05, 0.05};
  RelaxedAtomic<double> satGainDb[kNumBands];
  RelaxedAtomic<double> satCutGainDb[kNumBands];
  RelaxedAtomic<int> mainBypass{1};
  RelaxedAtomic<int> bandBypass[kNumBands] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  RelaxedAtomic<int> oversampleFactor{0};
  double denormalOffset = 1e-15;
  Biquad satPreFilters[2 * kNumBands];
  Biquad satPostFilters[2 * kNumBands];
  Biquad eqFilters[2 * kNumBands];
  maxiDelayline dryDelayL, dryDelayR;
  ParamSmoother osFactorSmoother;
  ParamSmoother inputGainSmoother, outputGainSmoother;
  ParamSmoother satGainSmoothers[kNumBands], satCutGainSmoothers[kNumBands], eqGainSmoothers[kNumBands];
  ParamSmoother mixSmoother;

private:
  void InitParameters();
};
