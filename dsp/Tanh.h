#pragma once

#include <cmath>

// The C library's tanh, with the two ranges it answers without computing taken here without the
// call: below 2^-55 in magnitude it returns its argument, from 22 on it returns +-1 (its limit is
// tested on the exponent word, so 22 itself is included). The values are the library's own, bit
// for bit; NaN and the range in between go to the library.
inline double libraryTanh(double x) noexcept
{
  const double a = std::fabs(x);
  if (a >= 22.0) return std::copysign(1.0, x);
  if (a < 0x1p-55) return x;
  return std::tanh(x);
}
