#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

// One-pole smoother for control values: state = inputWeight * target + pole * state, with the corner
// at 2 kHz when stepped once per sample. No latency beyond the glide. Zero and subnormal results are
// stored as +0.0 (tested on the exponent bits, no processor mode), so a glide toward 0 ends exactly
// on +0.0. reset sets the state and keeps the coefficients.

class ParamSmoother
{
public:
  void setSampleRate(double sampleRate) noexcept
  {
    const double d = 0.0005 * sampleRate;
    pole = std::exp(-6.283185307179586 / d);
    inputWeight = 1.0 - pole;
  }

  double process(double target) noexcept
  {
    double v = inputWeight * target + pole * state;
    const std::uint64_t exponent = std::bit_cast<std::uint64_t>(v) & 0x7FF0000000000000ull;
    v = exponent == 0 ? 0.0 : v;
    state = v;
    return v;
  }

  void reset(double value) noexcept { state = value; }

  double pole = 0.9741597847140443;
  double inputWeight = 0.025840215285955703;
  double state = 0.0;
};
