#pragma once

// One second-order section, transposed direct form II:
//   H(z) = (a0 + a1 z^-1 + a2 z^-2) / (1 + b1 z^-1 + b2 z^-2)
// Coefficients come from bilinear-transform formulas for seven types (calcBiquad, once per block).
// Input and output are single precision, coefficients and state double. No latency.
// Nothing here clears z1/z2 except the value constructor: setters change the response of a running
// section without a click, and the owner's reset leaves the sections' state alone.

enum BiquadType
{
  kLowpass = 0,
  kHighpass,
  kBandpass,
  kNotch,
  kPeak,
  kLowShelf,
  kHighShelf
};

class Biquad
{
public:
  Biquad() = default;
  Biquad(int type, double Fc, double Q, double peakGainDB);
  ~Biquad() {}

  void setType(int type);
  void setQ(double Q);
  void setFc(double Fc);
  void setPeakGain(double peakGainDB);
  void setBiquad(int type, double Fc, double Q, double peakGainDB);
  void calcBiquad();

  float process(float in) noexcept
  {
    const double x = in;
    const double out = x * a0 + z1;
    z1 = (x * a1 + z2) - out * b1;
    z2 = x * a2 - out * b2;
    return static_cast<float>(out);
  }

  int type = kLowpass;
  double a0 = 1.0;
  double a1 = 0.0;
  double a2 = 0.0;
  double b1 = 0.0;
  double b2 = 0.0;
  double Fc = 0.5;
  double Q = 0.707;
  double peakGain = 0.0;
  double z1 = 0.0;
  double z2 = 0.0;
};
