/*
 * Models a stereo path in which each frame passes ten pre-filters, a tanh-based saturator, ten
 * post-filters and ten equalizer sections that run at twice the sample rate, and is then blended
 * with a delayed dry signal. Callers store values through Chain::set and optionally snap the
 * smoothers with reset, and process does the rest. It first recomputes the section coefficients
 * from smoothed gains, then runs the frames, then clears damaged channels and updates the latency.
 * The order of operations and the number of smoother steps are part of the result, because
 * changing either alters the last bits.
 */
#pragma once

// A plain, sample-by-sample model of the plug-in's audio path, written apart from the plug-in so
// the two can be compared bit for bit. It keeps every piece of state in the plug-in's layout
// (index 0 the newest history value, sections indexed 2 * band + channel) so the final states
// can be compared as well. Only the half-band tap tables are shared (they are checked against
// the published values in the dsp tests).

#include "dsp/OSAA.h"
#include "dsp/OSEQ.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

namespace reference
{

// A second-order filter with two state values. The default coefficients pass the input through
// unchanged, and setting new ones leaves z1 and z2 alone, so gains can move between blocks without
// a restart.
struct Section
{
  double a0 = 1.0, a1 = 0.0, a2 = 0.0, b1 = 0.0, b2 = 0.0;
  double z1 = 0.0, z2 = 0.0;

  // Peaking section only: the plug-in uses no other type.
  void peak(double Fc, double Q, double gainDb)
  {
    const double V = std::pow(10.0, std::fabs(gainDb) / 20.0);
    // Fc is the centre frequency divided by the rate the section runs at. It must stay below 0.5,
    // where the tangent has its pole.
    const double K = std::tan(Fc * 3.141592653589793);
    const double KK = K * K;
    const double lo = (1.0 / Q) * K;
    const double hi = (V / Q) * K;
    const double two = (KK - 1.0) + (KK - 1.0);
    // A cut swaps the roles of hi and lo, which makes it the inverse of the boost by the same
    // amount. At 0 dB V is 1, so hi equals lo, numerator and denominator match and the section is
    // flat.
    if (gainDb >= 0.0)
    {
      const double n = 1.0 / ((1.0 + lo) + KK);
      a0 = ((1.0 + hi) + KK) * n;
      a1 = two * n;
      a2 = ((1.0 - hi) + KK) * n;
      b1 = a1;
      b2 = ((1.0 - lo) + KK) * n;
    }
    else
    {
      const double n = 1.0 / ((1.0 + hi) + KK);
      a0 = ((1.0 + lo) + KK) * n;
      a1 = two * n;
      a2 = ((1.0 - lo) + KK) * n;
      b1 = a1;
      b2 = ((1.0 - hi) + KK) * n;
    }
  }

  float step(float in)
  {
    const double x = static_cast<double>(in);
    const double y = x * a0 + z1;
    // Needs the old z2, so it is computed before z2 is overwritten. Feedback uses the double y,
    // and rounding to float affects just the returned sample.
    const double newZ1 = (x * a1 + z2) - y * b1;
    z2 = x * a2 - y * b2;
    z1 = newZ1;
    return static_cast<float>(y);
  }
};

struct Smoother
{
  double pole = 0.0, weight = 0.0, state = 0.0;

  void rate(double fs)
  {
    // The decay is set in samples: at 48000 Hz 0.0005 * fs is 24, giving a pole of about 0.77. The
    // pole must be recomputed when the rate changes.
    pole = std::exp(-6.283185307179586 / (0.0005 * fs));
    weight = 1.0 - pole;
  }

  double step(double target)
  {
    double v = weight * target + pole * state;
    // An exponent field of zero means zero or a subnormal number, and both become +0.0. This ends
    // a decay toward zero cleanly and also removes the sign of -0.0.
    if ((std::bit_cast<std::uint64_t>(v) >> 52 & 0x7FF) == 0) v = 0.0;
    state = v;
    return v;
  }
};

struct Interpolator // the 129-tap filter
{
  double offset = 1e-15;
  double h[129] = {};

  double step(double x)
  {
    // The offset flips on every call and is added to the stored sample, which keeps the history
    // away from subnormal values during silence. The same offset is taken off the result.
    offset = -offset;
    for (int k = 128; k > 0; --k) h[k] = h[k - 1];
    h[0] = x + offset;
    // The taps are symmetric, so samples at equal distance from the centre are added before
    // multiplying: 64 pairs plus tap 64. Summing in another order would round differently.
    double acc = OSAA::kTaps[0] * (h[0] + h[128]);
    for (int k = 1; k < 64; ++k) acc = acc + OSAA::kTaps[k] * (h[k] + h[128 - k]);
    acc = acc + OSAA::kTaps[64] * h[64];
    return acc - offset;
  }
};

struct Decimator // the 65-tap filter, two in, one out
{
  double h[65] = {};

  // Takes two samples of the doubled rate and filters with a as the newest. The later sample b is
  // stored without affecting this output and first counts in the next call. The factor 2 makes up
  // for the level lost when every second input was a zero.
  double step(double a, double b)
  {
    double w[65];
    w[0] = a;
    for (int k = 1; k < 65; ++k) w[k] = h[k - 1];
    double acc = OSEQ::kTaps[0] * (w[0] + w[64]);
    for (int k = 1; k < 32; ++k) acc = acc + OSEQ::kTaps[k] * (w[k] + w[64 - k]);
    acc = acc + OSEQ::kTaps[32] * w[32];
    for (int k = 64; k > 1; --k) h[k] = h[k - 2];
    h[1] = a;
    h[0] = b;
    return 2.0 * acc;
  }
};

struct Delay
{
  int position = 0;
  std::vector<double> slots = std::vector<double>(44100, 0.0);

  double step(double x, int size)
  {
    if (size > 44100) size = 44100;
    // Reads the slot before overwriting it, so the delay equals size. If size has shrunk below the
    // position, for example from 80 to 16, reading restarts at slot 0.
    const int i = position < size ? position : 0;
    const double y = slots[i];
    slots[i] = x;
    position = i + 1;
    return y;
  }
};

inline double saturate(double s)
{
  const double s3 = s * s * s;
  const double s4 = s3 * s;
  // The fourth power is positive for either sign of s, which makes the curve asymmetric: the two
  // small terms cancel for large positive s but add up for large negative s.
  return std::tanh(s) - (0.01 * std::tanh(s3) - 0.01 * std::tanh(s4));
}

inline bool finite(double v)
{
  return std::isfinite(v);
}

class Chain
{
public:
  static constexpr double kCentres[10] = {31, 63, 125, 250, 500, 1000, 2000, 4000, 8000, 16000};

  // Cached values, in processing form.
  double eqDb[10] = {}, satDb[10] = {},
         cutDb[10] = {-0.0, -0.0, -0.0, -0.0, -0.0, -0.0, -0.0, -0.0, -0.0, -0.0};
  double drive = 1.0, gain = 1.0, wetShare = 1.0;
  int processing = 1, bandOn[10] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, factor = 0, length = 16;

  // State.
  Interpolator upL, downL, upR, downR;
  Decimator eqDownL, eqDownR;
  double heldL = 0.0, heldR = 0.0;
  double eqQ[10] = {0.05, 0.05, 0.05, 0.05, 0.05, 0.05, 0.05, 0.05, 0.05, 0.05};
  double offset = 1e-15;
  Section pre[20], post[20], eq[20];
  Delay dryL, dryR;
  Smoother factorS, driveS, gainS, satS[10], cutS[10], eqS[10], mixS;
  double sampleRate = 48000.0;
  int outputsConnected = 2;
  int latency = 0;
  int latencyReports = 0;

  // A parameter's plain value into its cached form.
  void set(int index, double v)
  {
    if (index < 10)
      eqDb[index] = v;
    else if (index < 20)
    {
      satDb[index - 10] = v;
      // Negating 0.0 gives -0.0, the same value the array starts with, which matters in a
      // comparison by bits.
      cutDb[index - 10] = -v;
    }
    else if (index == 20)
      drive = std::pow(10.0, (v + v) / 20.0);
    else if (index == 21)
      gain = std::pow(10.0, v / 20.0);
    else if (index == 22)
      wetShare = v / 100.0;
    else if (index == 33)
      processing = static_cast<int>(v);
    else if (index >= 34 && index < 44)
      bandOn[index - 34] = static_cast<int>(v);
    else if (index == 44)
    {
      // The latency comes from the filter centres. The 65-tap decimator delays by 32 samples at
      // the doubled rate, or 16 frames. Oversampling adds two 129-tap filters of 64 samples each,
      // another 64 frames, for 80 in total. Values other than 0 and 1 change nothing.
      if (static_cast<int>(v) == 1)
        factor = 2, length = 80;
      else if (static_cast<int>(v) == 0)
        factor = 0, length = 16;
    }
  }

  // Leaves the section states, eqQ, the held pair, the offsets and the delay slots as they are.
  // The smoothers land on their targets, so the next block starts without a glide.
  void reset()
  {
    for (Interpolator* f : {&upL, &upR, &downL, &downR})
      for (double& v : f->h) v = 0.0;
    for (Decimator* f : {&eqDownL, &eqDownR})
      for (double& v : f->h) v = 0.0;
    dryL.position = dryR.position = 0;
    factorS.state = factor;
    driveS.state = drive;
    gainS.state = gain;
    mixS.state = wetShare;
    for (int k = 0; k < 10; ++k)
    {
      satS[k].state = satDb[k];
      cutS[k].state = cutDb[k];
      eqS[k].state = eqDb[k];
    }
  }

  void process(double** in, double** out, int nFrames)
  {
    const double fs = sampleRate;
    for (Smoother* s : {&driveS, &gainS, &mixS}) s->rate(fs);
    for (int k = 0; k < 10; ++k)
    {
      satS[k].rate(fs);
      cutS[k].rate(fs);
      eqS[k].rate(fs);
    }
    for (int k = 0; k < 10; ++k)
    {
      // At 22050 Hz the 16 kHz band gives 0.73 and is held at 0.49.
      const double Fc = held(kCentres[k] / fs);
      const double on = bandOn[k];
      // Left and right each take a step, so a smoother advances twice per block whatever the block
      // length, and the right section is slightly ahead during a glide.
      pre[2 * k].peak(Fc, 0.4, on * satS[k].step(satDb[k]));
      pre[2 * k + 1].peak(Fc, 0.4, on * satS[k].step(satDb[k]));
      post[2 * k].peak(Fc, 0.4, on * cutS[k].step(cutDb[k]));
      post[2 * k + 1].peak(Fc, 0.4, on * cutS[k].step(cutDb[k]));
    }
    for (int k = 0; k < 10; ++k)
    {
      // Q comes from the target gain and not the smoothed one: 6 dB or -6 dB gives 0.55 at once. A
      // NaN gain fails both comparisons and keeps the former Q.
      const double g = eqDb[k];
      if (g > 0.0)
        eqQ[k] = g / 12.0 + 0.05;
      else if (g <= 0.0)
        eqQ[k] = g / -12.0 + 0.05;
      // Halved because the equalizer sections process two samples per frame.
      const double Fc = held(kCentres[k] / fs * 0.5);
      const double on = bandOn[k];
      eq[2 * k].peak(Fc, eqQ[k], on * eqS[k].step(g));
      eq[2 * k + 1].peak(Fc, eqQ[k], on * eqS[k].step(eqDb[k]));
    }

    // Coefficients and smoothers have already been updated here, so they keep moving during
    // pass-through while filter states and delays stand still.
    if (processing == 0)
    {
      for (int c = 0; c < outputsConnected; ++c)
        for (int j = 0; j < nFrames; ++j) out[c][j] = in[c][j];
    }
    else if (nFrames > 0)
    {
      for (int j = 0; j < nFrames; ++j) frame(in, out, j);
      clearNonFinite();
    }

    // Pass-through has no delay, so processing = 0 makes the latency 0 whatever the length. The
    // count rises on a change, not on each block.
    const int L = processing * length;
    if (L != latency)
    {
      latency = L;
      ++latencyReports;
    }
  }

private:
  // Sections at or above half their rate would be unstable; they are held just below it.
  static double held(double Fc) { return Fc >= 0.5 ? 0.49 : Fc; }

  void frame(double** in, double** out, int j)
  {
    factorS.rate(sampleRate);
    const double d = offset;
    offset = -offset;
    // The input has d subtracted and the output has e = -d subtracted, so what goes in as +e is
    // taken off again at the end.
    const double e = offset;
    const double xL = finite(in[0][j]) ? in[0][j] : 0.0;
    const double xR = finite(in[1][j]) ? in[1][j] : 0.0;

    float pL = static_cast<float>(xL - d), pR = static_cast<float>(xR - d);
    for (int k = 0; k < 10; ++k)
    {
      pL = pre[2 * k].step(pL);
      pR = pre[2 * k + 1].step(pR);
    }

    bool oversampled = false;
    double osL = 0.0, osR = 0.0;
    for (int s = 0; s < factor; ++s)
    {
      // The second pass feeds a zero to double the rate. That halves the level, which uL + uL
      // restores below. With factor 0 the loop does not run and these filters keep their
      // histories.
      const double uL = upL.step(s == 0 ? pL : 0.0);
      const double uR = upR.step(s == 0 ? pR : 0.0);
      // The drive smoother advances four times per pass, in the order left multiply, left divide,
      // right multiply, right divide. Merging or reordering these steps changes the output during
      // a glide.
      const double g1 = driveS.step(drive);
      const double tL = saturate((uL + uL) * g1);
      const double g2 = driveS.step(drive);
      const double g3 = driveS.step(drive);
      const double tR = saturate((uR + uR) * g3);
      const double g4 = driveS.step(drive);
      const double yL = downL.step(tL / g2);
      const double yR = downR.step(tR / g4);
      // Both passes must run to advance the filters, but just the first output is kept, which
      // brings the signal back to the base rate.
      if (s == 0)
      {
        osL = heldL = yL;
        osR = heldR = yR;
        oversampled = true;
      }
    }
    const double z = factorS.step(factor);

    double sL, sR;
    // The flag is what blocks the oversampled path right after switching off, when z is still
    // above zero but no new sample was produced.
    if (oversampled && z != 0.0)
    {
      sL = osL;
      sR = osR;
    }
    else
    {
      // Also in the frames after "Oversample" went off while z still decays.
      const double g1 = driveS.step(drive);
      const double tL = saturate(pL * g1);
      const double g2 = driveS.step(drive);
      const double g3 = driveS.step(drive);
      const double tR = saturate(pR * g3);
      const double g4 = driveS.step(drive);
      sL = tL / g2;
      sR = tR / g4;
    }

    float qL = static_cast<float>(sL), qR = static_cast<float>(sR);
    for (int k = 0; k < 10; ++k)
    {
      qL = post[2 * k].step(qL);
      qR = post[2 * k + 1].step(qR);
    }
    // Each frame enters the equalizer as the sample followed by a zero, so every section steps
    // twice and the decimator gets the pair.
    float aL = qL, aR = qR, bL = 0.0f, bR = 0.0f;
    for (int k = 0; k < 10; ++k)
    {
      aL = eq[2 * k].step(aL);
      aR = eq[2 * k + 1].step(aR);
    }
    for (int k = 0; k < 10; ++k)
    {
      bL = eq[2 * k].step(bL);
      bR = eq[2 * k + 1].step(bR);
    }
    const double wetL = eqDownL.step(aL, bL);
    const double wetR = eqDownR.step(aR, bR);
    // The dry line takes the cleaned input without the offset, and its length equals the wet
    // path's latency, so both arrive in step.
    const double dL = dryL.step(xL, length);
    const double dR = dryR.step(xR, length);

    // The mix smoother steps four times and the gain smoother twice per frame. Wet and dry use
    // neighbouring steps, so their shares add up to exactly 1 only once the mix has settled.
    const double m1 = mixS.step(wetShare);
    const double o1 = gainS.step(gain);
    const double m2 = mixS.step(wetShare);
    const double m3 = mixS.step(wetShare);
    const double o2 = gainS.step(gain);
    const double m4 = mixS.step(wetShare);
    out[0][j] = ((wetL * m1) * o1 + dL * (1.0 - m2)) - e;
    out[1][j] = ((wetR * m3) * o2 + dR * (1.0 - m4)) - e;
  }

  // One bad value clears the filter memory of its whole channel, since it would otherwise
  // circulate through the feedback, and the other channel plays on. Smoothers and dry delays are
  // not touched.
  void clearNonFinite()
  {
    for (int c = 0; c < 2; ++c)
    {
      Interpolator& up = c == 0 ? upL : upR;
      Interpolator& down = c == 0 ? downL : downR;
      Decimator& eqDown = c == 0 ? eqDownL : eqDownR;
      double& heldOut = c == 0 ? heldL : heldR;
      bool ok = finite(heldOut);
      for (int k = 0; k < 10; ++k)
        for (const Section* s : {&pre[2 * k + c], &post[2 * k + c], &eq[2 * k + c]})
          ok = ok && finite(s->z1) && finite(s->z2);
      for (double v : up.h) ok = ok && finite(v);
      for (double v : down.h) ok = ok && finite(v);
      for (double v : eqDown.h) ok = ok && finite(v);
      if (ok) continue;
      for (int k = 0; k < 10; ++k)
        for (Section* s : {&pre[2 * k + c], &post[2 * k + c], &eq[2 * k + c]}) s->z1 = s->z2 = 0.0;
      for (double& v : up.h) v = 0.0;
      for (double& v : down.h) v = 0.0;
      for (double& v : eqDown.h) v = 0.0;
      heldOut = 0.0;
    }
  }
};

} // namespace reference
