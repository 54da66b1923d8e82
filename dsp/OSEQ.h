#pragma once

// 65-tap linear-phase half-band decimator with gain 2: two twice-rate samples in (a earlier, b
// later), one base-rate sample out. Over the window s = {a, h[0..63]}:
//   y = 2 (sum_k e[k] (s[k] + s[64-k]) + e[32] s[32]),  k = 0..31
// The output is formed before b enters. Latency 16 calls (16 base-rate samples).
// The owner's reset zeroes history and coeffs.

class OSEQ
{
public:
  static constexpr double kTaps[33] = {
      0.0, -0.000016, 0.0, 0.000067, 0.0, -0.000189, 0.0, 0.000438, 0.0, -0.000891, 0.0, 0.001653,
      0.0, -0.002862, 0.0, 0.004690, 0.0, -0.007364, 0.0, 0.011189, 0.0, -0.016631, 0.0, 0.024500,
      0.0, -0.036479, 0.0, 0.056928, 0.0, -0.101933, 0.0, 0.316897, 0.5};

  double process(double a, double b) noexcept
  {
    for (int k = 0; k < 33; ++k) coeffs[k] = kTaps[k];
    // s[0] = a, s[k] = history[k - 1]
    double acc = coeffs[0] * (a + history[63]);
    for (int k = 1; k < 32; ++k) acc = acc + coeffs[k] * (history[k - 1] + history[63 - k]);
    acc = acc + coeffs[32] * history[31];
    for (int k = 64; k >= 2; --k) history[k] = history[k - 2];
    history[1] = a;
    history[0] = b;
    return acc + acc;
  }

  double history[65] = {};
  double coeffs[33] = {};
};
