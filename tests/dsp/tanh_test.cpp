#include "dsp/Tanh.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

namespace
{
std::uint64_t bits(double v)
{
  return std::bit_cast<std::uint64_t>(v);
}
} // namespace

TEST(libraryTanh, SameBitsAsTheLibraryEverywhere)
{
  std::mt19937_64 rng(11);
  std::uniform_real_distribution<double> exponent(-80.0, 12.0);
  for (int i = 0; i < 200000; ++i)
  {
    const double x = (i & 1 ? -1.0 : 1.0) * std::exp2(exponent(rng));
    ASSERT_EQ(bits(libraryTanh(x)), bits(std::tanh(x))) << x;
  }
  // The edges of both shortcuts and the special values.
  const double edges[] = {22.0,
                          std::nextafter(22.0, 0.0),
                          -22.0,
                          21.9999999,
                          1e308,
                          0x1p-55,
                          std::nextafter(0x1p-55, 0.0),
                          -0x1p-56,
                          0.0,
                          -0.0,
                          std::numeric_limits<double>::denorm_min(),
                          std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity()};
  for (double x : edges) EXPECT_EQ(bits(libraryTanh(x)), bits(std::tanh(x))) << x;
  EXPECT_TRUE(std::isnan(libraryTanh(std::numeric_limits<double>::quiet_NaN())));
}
