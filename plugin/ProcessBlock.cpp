#include "plugin/Quillmere.h"

#include <cmath>

namespace
{
constexpr double kBandCentres[Quillmere::kNumBands] = {31, 63, 125, 250, 500, 1000, 2000, 4000, 8000, 16000};

// A band at or above half its section's rate (the top bands at low host rates) would give an
// unstable section; it is held just below half the rate, where a 0 dB section is still flat.
double HeldFc(double Fc)
{
  return Fc >= 0.5 ? 0.49 : Fc;
}

double Saturate(double s)
{
  const double s3 = (s * s) * s;
  const double s4 = s3 * s;
  return std::tanh(s) - (0.01 * std::tanh(s3) - 0.01 * std::tanh(s4));
}

// One bad sample from a host or a file must not silence the instance for good.
double Finite(double x)
{
  return std::isfinite(x) ? x : 0.0;
}

template <int N> bool AllFinite(const double (&v)[N])
{
  double acc = 0.0;
  for (double x : v) acc += x * 0.0; // NaN as soon as one value is not finite
  return acc == 0.0;
}
// A value that is not finite can still arise inside the chain (a finite input beyond single
// precision, say); it would ring in the sections for good, so the affected channel's sections
// and half-band histories start again from silence.
void ClearNonFiniteState(Quillmere& q)
{
  for (int c = 0; c < 2; ++c)
  {
    OSAA& up = c == 0 ? q.interpolatorL : q.interpolatorR;
    OSAA& down = c == 0 ? q.decimatorL : q.decimatorR;
    OSEQ& eqDown = c == 0 ? q.eqDecimatorL : q.eqDecimatorR;
    double& held = c == 0 ? q.osHeldOutL : q.osHeldOutR;
    double acc = held * 0.0;
    for (int k = 0; k < Quillmere::kNumBands; ++k)
      for (const Biquad* s :
           {&q.satPreFilters[2 * k + c], &q.satPostFilters[2 * k + c], &q.eqFilters[2 * k + c]})
        acc += s->z1 * 0.0 + s->z2 * 0.0;
    if (acc == 0.0 && AllFinite(up.history) && AllFinite(down.history) && AllFinite(eqDown.history)) continue;
    for (int k = 0; k < Quillmere::kNumBands; ++k)
      for (Biquad* s : {&q.satPreFilters[2 * k + c], &q.satPostFilters[2 * k + c], &q.eqFilters[2 * k + c]})
        s->z1 = s->z2 = 0.0;
    for (double& v : up.history) v = 0.0;
    for (double& v : down.history) v = 0.0;
    for (double& v : eqDown.history) v = 0.0;
    held = 0.0;
  }
}
} // namespace

void Quillmere::ProcessBlock(double** inputs, double** outputs, int nFrames)
{
  const double fs = GetSampleRate();

  // Block update: smoother coefficients, then the sixty sections from the smoothed gains.
  {
    ParamSmoother rate;
    rate.setSampleRate(fs);
    ParamSmoother* blockSmoothers[] = {&inputGainSmoother, &outputGainSmoother, &mixSmoother};
    for (ParamSmoother* s : blockSmoothers)
    {
      s->pole = rate.pole;
      s->inputWeight = rate.inputWeight;
    }
    for (ParamSmoother* bank : {satGainSmoothers, satCutGainSmoothers, eqGainSmoothers})
      for (int k = 0; k < kNumBands; ++k)
      {
        bank[k].pole = rate.pole;
        bank[k].inputWeight = rate.inputWeight;
      }
  }
  for (int k = 0; k < kNumBands; ++k)
  {
    const double Fc = HeldFc(kBandCentres[k] / fs);
    const double on = bandBypass[k];
    satPreFilters[2 * k].setBiquad(kPeak, Fc, 0.4, on * satGainSmoothers[k].process(satGainDb[k]));
    satPreFilters[2 * k + 1].setBiquad(kPeak, Fc, 0.4, on * satGainSmoothers[k].process(satGainDb[k]));
    satPostFilters[2 * k].setBiquad(kPeak, Fc, 0.4, on * satCutGainSmoothers[k].process(satCutGainDb[k]));
    satPostFilters[2 * k + 1].setBiquad(kPeak, Fc, 0.4, on * satCutGainSmoothers[k].process(satCutGainDb[k]));
  }
  for (int k = 0; k < kNumBands; ++k)
  {
    const double g = eqGainDb[k];
    if (g > 0.0)
      eqQ[k] = g / 12.0 + 0.05;
    else if (g <= 0.0)
      eqQ[k] = g / -12.0 + 0.05; // a NaN gain keeps the last Q
    const double Fc = HeldFc((kBandCentres[k] / fs) * 0.5);
    const double on = bandBypass[k];
    eqFilters[2 * k].setBiquad(kPeak, Fc, eqQ[k], on * eqGainSmoothers[k].process(g));
    eqFilters[2 * k + 1].setBiquad(kPeak, Fc, eqQ[k], on * eqGainSmoothers[k].process(eqGainDb[k]));
  }

  if (mainBypass == 0)
  {
    const int n = NChannelsConnected(iplug::kOutput);
    for (int c = 0; c < n; ++c)
      for (int j = 0; j < nFrames; ++j) outputs[c][j] = inputs[c][j];
  }
  else if (nFrames > 0)
  {
    for (int j = 0; j < nFrames; ++j)
    {
      osFactorSmoother.setSampleRate(fs);
      const double d = denormalOffset;
      denormalOffset = -d;
      const double e = denormalOffset;
      const double inL = Finite(inputs[0][j]);
      const double inR = Finite(inputs[1][j]);

      float preL = static_cast<float>(inL - d);
      float preR = static_cast<float>(inR - d);
      for (int k = 0; k < kNumBands; ++k)
      {
        preL = satPreFilters[2 * k].process(preL);
        preR = satPreFilters[2 * k + 1].process(preR);
      }

      bool oversampled = false;
      double osL = 0.0, osR = 0.0;
      for (int s = 0; s < oversampleFactor; ++s)
      {
        const double uL = interpolatorL.process(s == 0 ? static_cast<double>(preL) : 0.0);
        const double uR = interpolatorR.process(s == 0 ? static_cast<double>(preR) : 0.0);
        const double g1 = inputGainSmoother.process(inputGain);
        const double tL = Saturate((uL + uL) * g1);
        const double g2 = inputGainSmoother.process(inputGain);
        const double g3 = inputGainSmoother.process(inputGain);
        const double tR = Saturate((uR + uR) * g3);
        const double g4 = inputGainSmoother.process(inputGain);
        const double yL = decimatorL.process(tL / g2);
        const double yR = decimatorR.process(tR / g4);
        if (s == 0)
        {
          osL = osHeldOutL = yL;
          osR = osHeldOutR = yR;
          oversampled = true;
        }
      }
      const double z = osFactorSmoother.process(static_cast<double>(oversampleFactor.load()));

      double satL, satR;
      if (oversampled && z != 0.0)
      {
        satL = osL;
        satR = osR;
      }
      else
      {
        // The base-rate saturator also serves while z still decays after "Oversample" went off,
        // so the switch-off takes effect at once instead of holding the last pair.
        const double g1 = inputGainSmoother.process(inputGain);
        const double tL = Saturate(static_cast<double>(preL) * g1);
        const double g2 = inputGainSmoother.process(inputGain);
        const double g3 = inputGainSmoother.process(inputGain);
        const double tR = Saturate(static_cast<double>(preR) * g3);
        const double g4 = inputGainSmoother.process(inputGain);
        satL = tL / g2;
        satR = tR / g4;
      }

      float postL = static_cast<float>(satL);
      float postR = static_cast<float>(satR);
      for (int k = 0; k < kNumBands; ++k)
      {
        postL = satPostFilters[2 * k].process(postL);
        postR = satPostFilters[2 * k + 1].process(postR);
      }

      // The equaliser runs at twice the rate: the frame's sample, then a stuffed zero.
      float eqAL = postL, eqAR = postR, eqBL = 0.0f, eqBR = 0.0f;
      for (int k = 0; k < kNumBands; ++k)
      {
        eqAL = eqFilters[2 * k].process(eqAL);
        eqAR = eqFilters[2 * k + 1].process(eqAR);
      }
      for (int k = 0; k < kNumBands; ++k)
      {
        eqBL = eqFilters[2 * k].process(eqBL);
        eqBR = eqFilters[2 * k + 1].process(eqBR);
      }
      const double wetL = eqDecimatorL.process(eqAL, eqBL);
      const double wetR = eqDecimatorR.process(eqAR, eqBR);

      const int length = dryDelayLength;
      const double dryL = dryDelayL.dl(inL, length);
      const double dryR = dryDelayR.dl(inR, length);

      const double m1 = mixSmoother.process(mix);
      const double o1 = outputGainSmoother.process(outputGain);
      const double m2 = mixSmoother.process(mix);
      const double m3 = mixSmoother.process(mix);
      const double o2 = outputGainSmoother.process(outputGain);
      const double m4 = mixSmoother.process(mix);
      const double outL = (wetL * m1) * o1 + dryL * (1.0 - m2);
      const double outR = (wetR * m3) * o2 + dryR * (1.0 - m4);
      outputs[0][j] = outL - e;
      outputs[1][j] = outR - e;
    }
    ClearNonFiniteState(*this);
  }

  const int latency = mainBypass * dryDelayLength;
  if (latency != GetLatency()) SetLatency(latency);
}
