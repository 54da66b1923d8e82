/*
 * Puts the oversampling filters, dry delays and smoothers back to a starting state.
 */
#include "plugin/Quillmere.h"

#include <algorithm>

namespace
{
void Clear(OSAA& f)
{
  std::fill(std::begin(f.history), std::end(f.history), 0.0);
  std::fill(std::begin(f.coeffs), std::end(f.coeffs), 0.0);
}

void Clear(OSEQ& f)
{
  std::fill(std::begin(f.history), std::end(f.history), 0.0);
  std::fill(std::begin(f.coeffs), std::end(f.coeffs), 0.0);
}

void Rewind(maxiDelayline& d)
{
  d.position = 0;
  d.output = 0.0;
}
} // namespace

void Quillmere::OnReset()
{
  Clear(interpolatorL);
  Clear(interpolatorR);
  Clear(decimatorL);
  Rewind(dryDelayL);
  Rewind(dryDelayR);
  Clear(decimatorR);
  Clear(eqDecimatorL);
  Clear(eqDecimatorR);

  // The smoothers start from the values OnParamChange cached, so those must be current before a
  // reset. Each band hands over three gains: the saturator's boost, its matching cut and the
  // equaliser's.
  osFactorSmoother.reset(static_cast<double>(oversampleFactor.load()));
  inputGainSmoother.reset(inputGain);
  outputGainSmoother.reset(outputGain);
  mixSmoother.reset(mix);
  for (int k = 0; k < kNumBands; ++k)
  {
    satGainSmoothers[k].reset(satGainDb[k]);
    satCutGainSmoothers[k].reset(satCutGainDb[k]);
    eqGainSmoothers[k].reset(eqGainDb[k]);
  }
}
