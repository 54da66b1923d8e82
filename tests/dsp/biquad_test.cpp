/*
 * Checks the Biquad section in three ways: by exact comparison of coefficients and state, by the
 * response worked out from its coefficients, and by the response measured from an impulse run
 * through process. Frequencies are fractions of the sample rate, so 0.5 is Nyquist, and gains are
 * in dB. The single tests pin exact relations, and the two parameterised suites at the end compare
 * responses within tolerances.
 */
#include "dsp/Biquad.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <complex>
#include <cstdint>
#include <limits>
#include <vector>

namespace
{
constexpr double kPi = 3.141592653589793;

// |H| at a fraction f of the sample rate, from the coefficients.
double magnitude(const Biquad& s, double f)
{
  // One sample of delay as a point on the unit circle. At f = 0 it is 1, so the result becomes (a0
  // + a1 + a2) / (1 + b1 + b2).
  const std::complex<double> z1 = std::polar(1.0, -2.0 * kPi * f);
  const std::complex<double> z2 = z1 * z1;
  return std::abs((s.a0 + s.a1 * z1 + s.a2 * z2) / (1.0 + s.b1 * z1 + s.b2 * z2));
}

// |H| at f, from the section's own impulse response (process, single-precision output).
double measuredMagnitude(Biquad s, double f, int length = 1 << 15)
{
  // Sums the impulse response against a rotating phasor, a Fourier transform at one frequency. The
  // section arrives by value with cleared state, so the caller's copy never rings. The length must
  // outlast the ringing: at 31/96000 one period is about 3097 samples, and 32768 samples hold
  // about ten.
  std::complex<double> acc = 0.0;
  for (int n = 0; n < length; ++n)
  {
    const float y = s.process(n == 0 ? 1.0f : 0.0f);
    acc += static_cast<double>(y) * std::polar(1.0, -2.0 * kPi * f * n);
  }
  return std::abs(acc);
}

double dB(double m)
{
  return 20.0 * std::log10(m);
}

std::uint64_t bits(double v)
{
  // Tells +0.0 from -0.0, which == treats as equal.
  return std::bit_cast<std::uint64_t>(v);
}
} // namespace

TEST(Biquad, DefaultSectionPassesSinglePrecisionValuesThrough)
{
  Biquad s;
  EXPECT_EQ(s.type, kLowpass);
  EXPECT_EQ(s.Fc, 0.5);
  EXPECT_EQ(s.Q, 0.707);
  // One section takes all the values in turn, so anything kept from an earlier sample would show
  // in a later result. The list includes the largest float and the smallest subnormal.
  for (float x : {0.25f, -1.0f, 3.4028235e38f, 1.4e-45f, 0.1f, -7.5e-12f, 123456.789f})
    EXPECT_EQ(s.process(x), x);
  // A double input reaches the section rounded to single precision.
  const double d = 0.1;
  EXPECT_EQ(s.process(static_cast<float>(d)), static_cast<float>(d));
  // -0.0 comes out as +0.0: x * a0 + z1 with z1 = +0.0.
  EXPECT_EQ(bits(s.process(-0.0f)), bits(0.0f));
}

TEST(Biquad, StepIsTransposedDirectFormTwo)
{
  // Dyadic coefficients keep every product exact, so the expected values are exact too.
  Biquad s;
  s.a0 = 0.5;
  s.a1 = 0.25;
  s.a2 = 0.125;
  s.b1 = -0.5;
  s.b2 = 0.25;
  const float in[] = {1.0f, 0.0f, 2.0f, -1.0f, 0.0f, 0.0f};
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  for (float x : in)
  {
    // The reference is direct form one in double precision; b1 and b2 enter with their signs
    // flipped, and y is rounded only for the comparison. The first three outputs are 0.5, 0.5 and
    // 1 + 0.125 + 0.25 - 0.125 = 1.25.
    const double y = 0.5 * x + 0.25 * x1 + 0.125 * x2 + 0.5 * y1 - 0.25 * y2;
    EXPECT_EQ(s.process(x), static_cast<float>(y));
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
  }
}

TEST(Biquad, ValueConstructorComputesAndClearsState)
{
  Biquad s(kPeak, 1000.0 / 48000.0, 1.4, 6.0);
  Biquad t;
  t.setBiquad(kPeak, 1000.0 / 48000.0, 1.4, 6.0);
  EXPECT_EQ(s.a0, t.a0);
  EXPECT_EQ(s.b2, t.b2);
  EXPECT_EQ(s.z1, 0.0);
  EXPECT_EQ(s.z2, 0.0);
  // Type 9 selects no filter, so the section is left as a plain pass-through.
  Biquad bad(9, 0.1, 0.7, 3.0);
  EXPECT_EQ(bad.a0, 1.0);
  EXPECT_EQ(bad.a1, 0.0);
  EXPECT_EQ(bad.b2, 0.0);
}

TEST(Biquad, ExactCoefficientRelations)
{
  const double Fc = 0.0371, Q = 0.9;
  Biquad lp(kLowpass, Fc, Q, 0.0);
  // Doubling is exact in binary floating point, so equality can be demanded without a tolerance.
  EXPECT_EQ(lp.a1, 2.0 * lp.a0);
  EXPECT_EQ(bits(lp.a2), bits(lp.a0));

  Biquad bp(kBandpass, Fc, Q, 0.0);
  EXPECT_EQ(bits(bp.a1), bits(0.0));
  EXPECT_EQ(bits(bp.a2), bits(-bp.a0));

  // At 0 dB the linear gain is 1, so numerator and denominator coincide and the section is flat.
  // Both signs of zero must give that result.
  for (int type : {kPeak, kLowShelf, kHighShelf})
    for (double g : {0.0, -0.0})
    {
      Biquad s(type, Fc, Q, g);
      const double K = std::tan(Fc * kPi);
      const double n = 1.0 / (1.0 + (1.0 / Q) * K + K * K);
      // Repeats the product instead of expecting 1.0, because a number times its rounded
      // reciprocal can miss 1 by a last bit.
      EXPECT_EQ(s.a0, (1.0 + (1.0 / Q) * K + K * K) * n) << type;
      EXPECT_EQ(s.a1, s.b1) << type;
      EXPECT_EQ(s.a2, s.b2) << type;
      for (double f : {0.0, 0.01, Fc, 0.2, 0.49}) EXPECT_NEAR(magnitude(s, f), 1.0, 1e-14);
    }
}

TEST(Biquad, CutExchangesTheSumsOfBoost)
{
  // boost: a0 = N0/D0, a2 = N2/D0, b2 = D2/D0; cut: a0 = D0/N0, a2 = D2/N0, b2 = N2/N0.
  for (double g : {0.5, 6.0, 12.0})
  {
    Biquad up(kPeak, 0.01, 2.0, g), down(kPeak, 0.01, 2.0, -g);
    EXPECT_NEAR(up.a0 * down.a0, 1.0, 1e-15);
    // Dividing by up.a0 swaps the common denominator: (D2/D0) / (N0/D0) = D2/N0.
    EXPECT_NEAR(down.a2, up.b2 / up.a0, 1e-15);
    EXPECT_NEAR(down.b2, up.a2 / up.a0, 1e-15);
  }
}

TEST(Biquad, InvalidTypeKeepsTheLastCoefficients)
{
  for (int bad : {7, -1, 1000})
  {
    Biquad s(kPeak, 0.02, 1.2, 5.0);
    // The 5 dB peak must survive an unknown type, so that the section goes on filtering with its
    // previous coefficients.
    const Biquad before = s;
    s.setType(bad);
    EXPECT_EQ(s.type, bad);
    EXPECT_EQ(s.a0, before.a0);
    EXPECT_EQ(s.a1, before.a1);
    EXPECT_EQ(s.a2, before.a2);
    EXPECT_EQ(s.b1, before.b1);
    EXPECT_EQ(s.b2, before.b2);
    s.setPeakGain(-3.0); // stored, still no computation
    EXPECT_EQ(s.peakGain, -3.0);
    EXPECT_EQ(s.a0, before.a0);
  }
}

TEST(Biquad, SettersKeepTheRunningState)
{
  Biquad a(kPeak, 0.01, 1.0, 9.0);
  // Leaves non-zero state behind; with zeros, keeping the state and clearing it would look the
  // same.
  for (int n = 0; n < 50; ++n) a.process(std::sin(0.3 * n) * 0.5f);
  const double z1 = a.z1, z2 = a.z2;
  Biquad b = a;
  b.setBiquad(kPeak, 0.05, 0.8, -4.0);
  EXPECT_EQ(b.z1, z1);
  EXPECT_EQ(b.z2, z2);
  b.setFc(0.06);
  b.setQ(0.9);
  EXPECT_EQ(b.z1, z1);
  // Built in one step with the values the setters reached one by one. Given the same old state,
  // its next output must be equal.
  Biquad fresh(kPeak, 0.06, 0.9, -4.0);
  fresh.z1 = z1;
  fresh.z2 = z2;
  EXPECT_EQ(b.process(0.25f), fresh.process(0.25f));
}

TEST(Biquad, NaNGainGivesNaNCoefficients)
{
  Biquad s(kPeak, 0.01, 1.0, std::numeric_limits<double>::quiet_NaN());
  EXPECT_TRUE(std::isnan(s.a0));
  EXPECT_TRUE(std::isnan(s.b2));
}

struct PeakCase
{
  double Fc, Q, gain;
};

class PeakMagnitude : public ::testing::TestWithParam<PeakCase>
{
};

TEST_P(PeakMagnitude, CentreGainIsVAndCutMirrorsBoost)
{
  const auto [Fc, Q, g] = GetParam();
  const double V = std::pow(10.0, g / 20.0);
  Biquad up(kPeak, Fc, Q, g), down(kPeak, Fc, Q, -g);
  // Measured from the impulse response through process.
  EXPECT_NEAR(measuredMagnitude(up, Fc) / V, 1.0, 1e-5);
  // A cut has gain 1/V at the centre, so multiplying by V brings it to 1.
  EXPECT_NEAR(measuredMagnitude(down, Fc) * V, 1.0, 1e-5);
  // For Fc = 0.3 the factor 1.7 gives 0.51, just past Nyquist, where the magnitude mirrors that at
  // 0.49.
  for (double f : {0.0005, Fc * 0.5, Fc, Fc * 1.7, 0.3, 0.45})
    EXPECT_NEAR(dB(measuredMagnitude(up, f)), -dB(measuredMagnitude(down, f)), 1e-4) << f;
  // Far from the centre the bell returns to 0 dB.
  EXPECT_NEAR(dB(magnitude(up, Fc / 100.0)), 0.0, 0.05);
}

INSTANTIATE_TEST_SUITE_P(Bands, PeakMagnitude,
                         ::testing::Values(PeakCase{31.0 / 96000.0, 1.05, 12.0},
                                           PeakCase{1000.0 / 96000.0, 2.0, 6.0}, PeakCase{0.01, 0.7, 3.0},
                                           PeakCase{16000.0 / 96000.0, 1.4, 12.0}, PeakCase{0.3, 3.0, 0.5}));

struct ResponseCase
{
  int type;
  double gain;
  double f;
  double expected; // linear magnitude
};

class Responses : public ::testing::TestWithParam<ResponseCase>
{
};

TEST_P(Responses, MagnitudeAtDcCentreAndNyquist)
{
  const auto [type, gain, f, expected] = GetParam();
  // With Q = 1/sqrt(2), lowpass and highpass pass sqrt(0.5), about -3 dB, at the corner 0.05.
  const Biquad s(type, 0.05, 0.7071067811865476, gain);
  EXPECT_NEAR(magnitude(s, f), expected, 1e-9);
}

const double k6 = std::pow(10.0, 6.0 / 20.0);
// The tangent mapping places infinite analogue frequency at f = 0.5, so the Nyquist entries are
// the filters' limits, such as 0 for the lowpass and full gain for the high shelf. Types without a
// gain get 0.0.
INSTANTIATE_TEST_SUITE_P(
    Types, Responses,
    ::testing::Values(ResponseCase{kLowpass, 0.0, 0.0, 1.0},
                      ResponseCase{kLowpass, 0.0, 0.05, std::sqrt(0.5)},
                      ResponseCase{kLowpass, 0.0, 0.5, 0.0}, ResponseCase{kHighpass, 0.0, 0.0, 0.0},
                      ResponseCase{kHighpass, 0.0, 0.05, std::sqrt(0.5)},
                      ResponseCase{kHighpass, 0.0, 0.5, 1.0}, ResponseCase{kBandpass, 0.0, 0.05, 1.0},
                      ResponseCase{kBandpass, 0.0, 0.0, 0.0}, ResponseCase{kNotch, 0.0, 0.05, 0.0},
                      ResponseCase{kNotch, 0.0, 0.0, 1.0}, ResponseCase{kNotch, 0.0, 0.5, 1.0},
                      ResponseCase{kLowShelf, 6.0, 0.0, k6}, ResponseCase{kLowShelf, 6.0, 0.5, 1.0},
                      ResponseCase{kLowShelf, -6.0, 0.0, 1.0 / k6}, ResponseCase{kLowShelf, -6.0, 0.5, 1.0},
                      ResponseCase{kHighShelf, 6.0, 0.5, k6}, ResponseCase{kHighShelf, 6.0, 0.0, 1.0},
                      ResponseCase{kHighShelf, -6.0, 0.5, 1.0 / k6}, ResponseCase{kHighShelf, -6.0, 0.0, 1.0},
                      ResponseCase{kPeak, 6.0, 0.05, k6}, ResponseCase{kPeak, -6.0, 0.05, 1.0 / k6}));
