/*
 * Turns a filter type, frequency, Q and gain into the five coefficients that Biquad::process
 * applies to each sample. Every setter stores its value and then recalculates the whole set
 * through calcBiquad, so several changes at once are cheaper through setBiquad, which calculates
 * once. Nothing here locks, so a setter must not run while another thread is processing the same
 * section.
 */
#include "dsp/Biquad.h"

#include <cmath>

Biquad::Biquad(int type_, double Fc_, double Q_, double peakGainDB)
{
  setBiquad(type_, Fc_, Q_, peakGainDB);
  z1 = 0.0;
  z2 = 0.0;
}

void Biquad::setType(int type_)
{
  type = type_;
  calcBiquad();
}

void Biquad::setQ(double Q_)
{
  Q = Q_;
  calcBiquad();
}

void Biquad::setFc(double Fc_)
{
  Fc = Fc_;
  calcBiquad();
}

void Biquad::setPeakGain(double peakGainDB)
{
  peakGain = peakGainDB;
  calcBiquad();
}

void Biquad::setBiquad(int type_, double Fc_, double Q_, double peakGainDB)
{
  type = type_;
  Q = Q_;
  Fc = Fc_;
  peakGain = peakGainDB;
  calcBiquad();
}

// Every sum is written left to right and every doubled term as t + t, so the coefficients are
// reproducible bit for bit; pow (not exp10) for the same reason.
void Biquad::calcBiquad()
{
  // Linear gain from the size of the dB value alone: 6 and -6 both give about 1.995. The sign only
  // selects the branch, through boost.
  const double V = std::pow(10.0, std::fabs(peakGain) / 20.0);
  // Fc is a fraction of the sample rate and belongs below 0.5: 0.25 gives K = 1, and K grows
  // without limit towards 0.5.
  const double K = std::tan(Fc * 3.141592653589793);
  // The cast turns a negative type into a huge number, so one comparison rejects both ends. The
  // previous coefficients then stay in force.
  if (static_cast<unsigned>(type) > kHighShelf) return;

  const double K2 = K * K;
  const double t = K2 - 1.0;
  const double twoT = t + t;
  const bool boost = peakGain >= 0.0; // NaN is a cut
  double norm;
  switch (type)
  {
  case kLowpass:
  {
    // Q must not be zero: the quotient would be infinite, norm would become 0 and their product
    // NaN.
    const double KQ = K / Q;
    norm = 1.0 / (1.0 + KQ + K2);
    a0 = K2 * norm;
    a1 = a0 + a0;
    a2 = a0;
    b1 = twoT * norm;
    b2 = (1.0 - KQ + K2) * norm;
    break;
  }
  case kHighpass:
  {
    const double KQ = K / Q;
    norm = 1.0 / (1.0 + KQ + K2);
    a0 = 1.0 * norm;
    a1 = -2.0 * norm;
    a2 = 1.0 * norm;
    b1 = twoT * norm;
    b2 = (1.0 - KQ + K2) * norm;
    break;
  }
  case kBandpass:
  {
    const double KQ = K / Q;
    norm = 1.0 / (1.0 + KQ + K2);
    a0 = KQ * norm;
    a1 = 0.0;
    a2 = -a0;
    b1 = twoT * norm;
    b2 = (1.0 - KQ + K2) * norm;
    break;
  }
  case kNotch:
  {
    const double KQ = K / Q;
    norm = 1.0 / (1.0 + KQ + K2);
    a0 = (1.0 + K2) * norm;
    a1 = twoT * norm;
    a2 = (1.0 + K2) * norm;
    b1 = twoT * norm;
    b2 = (1.0 - KQ + K2) * norm;
    break;
  }
  case kPeak:
  {
    const double K1 = (1.0 / Q) * K;
    const double KV = (V / Q) * K;
    // Cut swaps the numerator and denominator of boost, so equal boost and cut cancel. At 0 dB V
    // is 1, KV equals K1 and the section passes its input unchanged.
    if (boost)
    {
      norm = 1.0 / (1.0 + K1 + K2);
      a0 = (1.0 + KV + K2) * norm;
      a1 = twoT * norm;
      a2 = (1.0 - KV + K2) * norm;
      b1 = a1;
      b2 = (1.0 - K1 + K2) * norm;
    }
    else
    {
      norm = 1.0 / (1.0 + KV + K2);
      a0 = (1.0 + K1 + K2) * norm;
      a1 = twoT * norm;
      a2 = (1.0 - K1 + K2) * norm;
      b1 = a1;
      b2 = (1.0 - KV + K2) * norm;
    }
    break;
  }
  case kLowShelf:
  {
    const double K1 = (1.0 / Q) * K;
    const double KV = (V / Q) * K;
    const double VK2 = (V * K) * K;
    // With boost, the gain is V at zero frequency and 1 at half the sample rate.
    const double u = VK2 - 1.0;
    if (boost)
    {
      norm = 1.0 / (1.0 + K1 + K2);
      a0 = (1.0 + KV + VK2) * norm;
      a1 = (u + u) * norm;
      a2 = (1.0 - KV + VK2) * norm;
      b1 = twoT * norm;
      b2 = (1.0 - K1 + K2) * norm;
    }
    else
    {
      norm = 1.0 / (1.0 + KV + VK2);
      a0 = (1.0 + K1 + K2) * norm;
      a1 = twoT * norm;
      a2 = (1.0 - K1 + K2) * norm;
      b1 = (u + u) * norm;
      b2 = (1.0 - KV + VK2) * norm;
    }
    break;
  }
  case kHighShelf:
  {
    const double K1 = (1.0 / Q) * K;
    const double KV = (V / Q) * K;
    // Mirror of the low shelf: with boost, the gain is 1 at zero frequency and V at half the
    // sample rate.
    const double w = K2 - V;
    if (boost)
    {
      norm = 1.0 / (1.0 + K1 + K2);
      a0 = (V + KV + K2) * norm;
      a1 = (w + w) * norm;
      a2 = (V - KV + K2) * norm;
      b1 = twoT * norm;
      b2 = (1.0 - K1 + K2) * norm;
    }
    else
    {
      // Divides by the leading term of the swapped denominator, which is V-based here, to keep
      // that term at 1 as process assumes.
      norm = 1.0 / (V + KV + K2);
      a0 = (1.0 + K1 + K2) * norm;
      a1 = twoT * norm;
      a2 = (1.0 - K1 + K2) * norm;
      b1 = (w + w) * norm;
      b2 = (V - KV + K2) * norm;
    }
    break;
  }
  }
}
