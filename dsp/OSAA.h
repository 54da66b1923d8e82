#pragma once

// 129-tap linear-phase half-band low-pass, one twice-rate sample in, one out:
//   y[n] = sum_k c[k] (x[n-k] + x[n-128+k]) + c[64] x[n-64],  k = 0..63
// Latency 64 calls (32 base-rate samples). Each call flips a 1e-15 offset, adds it to the new sample
// and removes it from the result, which keeps the history away from subnormal values.
// The owner's reset zeroes history and coeffs and keeps the offset with its current sign.

class OSAA
{
public:
  // Odd taps below the centre; every even tap below the centre is zero, the centre is 0.5.
  static constexpr double kTaps[65] = {
      0.0, -0.000005, 0.0, 0.000012, 0.0, -0.000025, 0.0, 0.000045, 0.0, -0.000075, 0.0, 0.000118,
      0.0, -0.000180, 0.0, 0.000264, 0.0, -0.000377, 0.0, 0.000524, 0.0, -0.000713, 0.0, 0.000954,
      0.0, -0.001255, 0.0, 0.001627, 0.0, -0.002082, 0.0, 0.002635, 0.0, -0.003301, 0.0, 0.004099,
      0.0, -0.005051, 0.0, 0.006187, 0.0, -0.007542, 0.0, 0.009163, 0.0, -0.011119, 0.0, 0.013505,
      0.0, -0.016470, 0.0, 0.020254, 0.0, -0.025272, 0.0, 0.032309, 0.0, -0.043056, 0.0, 0.061915,
      0.0, -0.105047, 0.0, 0.317956, 0.5};

  double process(double x) noexcept
  {
    denormalOffset = -denormalOffset;
    for (int k = 0; k < 65; ++k) coeffs[k] = kTaps[k];
    for (int k = 128; k >= 1; --k) history[k] = history[k - 1];
    history[0] = x + denormalOffset;
    // Sequential sum over the symmetric pairs; the zero taps take part too.
    double acc = coeffs[0] * (history[0] + history[128]);
    for (int k = 1; k < 64; ++k) acc = acc + coeffs[k] * (history[k] + history[128 - k]);
    acc = acc + coeffs[64] * history[64];
    return acc - denormalOffset;
  }

  double denormalOffset = 1e-15;
  double history[129] = {};
  double coeffs[129] = {};
};
