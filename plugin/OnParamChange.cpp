/*
 * Converts a changed parameter into the cached value that ProcessBlock reads, chosen by index
 * range. Band gains stay in decibels, while the overall gains become linear factors.
 */
#include "plugin/Quillmere.h"

#include <cmath>

void Quillmere::OnParamChange(int paramIdx)
{
  // The cast turns a negative index into a huge one, so one comparison rejects both ends.
  if (static_cast<unsigned>(paramIdx) > 44u) return;
  const double v = GetParam(paramIdx)->Value();

  if (paramIdx < 10)
    eqGainDb[paramIdx] = v;
  else if (paramIdx < 20)
  {
    satGainDb[paramIdx - 10] = v;
    // The post sections mirror the pre sections: +6 dB before the saturator becomes -6 dB after
    // it.
    satCutGainDb[paramIdx - 10] = -v;
  }
  else if (paramIdx == kInputGain)
    inputGain = std::pow(10.0, (v + v) / 20.0); // twice the decibel scale of Output
  else if (paramIdx == kOutputGain)
    outputGain = std::pow(10.0, v / 20.0);
  else if (paramIdx == kMix)
    mix = v / 100.0;
  else if (paramIdx < kMainBypass)
    return; // band modes act only in the editor
  else if (paramIdx == kMainBypass)
    mainBypass = static_cast<int>(v);
  else if (paramIdx < kOversample)
    bandBypass[paramIdx - kBandBypass0] = static_cast<int>(v);
  else
  {
    const int n = static_cast<int>(v);
    if (n == 1)
    {
      oversampleFactor = 2;
      dryDelayLength = 80;
    }
    else if (n == 0)
    {
      oversampleFactor = 0;
      dryDelayLength = 16;
    }
  }
}
