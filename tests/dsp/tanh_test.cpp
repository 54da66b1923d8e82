#include "dsp/Tanh.h"
#include "dsp/TanhBlock.h"
#include "dsp/CpuDispatch.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>
#include <algorithm>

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

namespace
{
// Arguments around every edge the library's tanh and expm1 branch on, random ones over the whole
// range, and the values it answers without computing; both signs.
std::vector<double> blockArguments()
{
  std::vector<double> v;
  auto around = [&](double edge, int ulps)
  {
    const std::uint64_t b = bits(edge);
    for (int d = -ulps; d <= ulps; ++d)
    {
      const double x = std::bit_cast<double>(b + d);
      v.push_back(x);
      v.push_back(-x);
    }
  };
  // tanh: 2^-55, 1 and 22; expm1 of 2|x| or -2|x|: k = 0 up to half ln 2, +-1 up to 1.5 ln 2,
  // then every change of k, including the ends of each ending's range (19/20, 56/57).
  for (double edge : {0x1p-55, 1.0, 22.0}) around(edge, 3000);
  for (std::uint64_t high : {0x3fd62e43ull, 0x3ff0a2b2ull})
    around(std::bit_cast<double>(high << 32) / 2, 3000);
  const double ln2 = 0.6931471805599453;
  for (int k = -4; k <= 64; ++k) around(std::fabs((k + 0.5) * ln2 / 2), 300);
  std::mt19937_64 rng(5);
  std::uniform_real_distribution<double> exponent(-60.0, 5.0), linear(-25.0, 25.0);
  for (int i = 0; i < 300000; ++i) v.push_back(i % 2 ? linear(rng) : -std::exp2(exponent(rng)));
  const double inf = std::numeric_limits<double>::infinity();
  for (double x : {0.0, -0.0, 1e-300, 5e-324, 1e300, inf, -inf, std::numeric_limits<double>::quiet_NaN()})
    v.push_back(x);
  return v;
}

bool sameOrBothNan(double a, double b)
{
  return bits(a) == bits(b) || (std::isnan(a) && std::isnan(b));
}
} // namespace

class LibraryTanhBlock : public ::testing::TestWithParam<KernelIsa>
{
protected:
  void SetUp() override
  {
    if (!kernelIsaSupported(GetParam())) GTEST_SKIP() << "path not available here";
    forceKernelIsa(GetParam());
  }
  void TearDown() override { forceKernelIsa(KernelIsa::kAvx2); }
};

TEST_P(LibraryTanhBlock, SameBitsAsTheLibraryForEveryLengthAndInPlace)
{
  const std::vector<double> x = blockArguments();
  std::vector<double> y(x.size());
  libraryTanhBlock(x.data(), y.data(), static_cast<int>(x.size()));
  for (std::size_t i = 0; i < x.size(); ++i) ASSERT_TRUE(sameOrBothNan(y[i], std::tanh(x[i]))) << x[i];

  // Short runs at every offset, in place: a NaN or a shortcut lane among computed ones, and the
  // tails after the groups of lanes.
  const double mixed[] = {0.3,  25.0,  -1e-20, std::numeric_limits<double>::quiet_NaN(),
                          -3.0, 0.9,   21.5,   -0.01,
                          1.7,  -30.0, 2e-17,  0.5,
                          7.0,  -0.75, 19.9,   1.0,
                          0.2,  -4.0,  0.6};
  for (int n = 0; n <= 19; ++n)
  {
    double v[19];
    std::copy(mixed, mixed + n, v);
    libraryTanhBlock(v, v, n);
    for (int i = 0; i < n; ++i) ASSERT_TRUE(sameOrBothNan(v[i], std::tanh(mixed[i]))) << n << " " << mixed[i];
  }
}

TEST_P(LibraryTanhBlock, GroupsOnlyTheShortcutsAnswer)
{
  // Sixteen arguments at or beyond 22 or below 2^-55, as a hard-driven saturator's powers give;
  // then the same with a NaN among them.
  double settled[16] = {25.0,  -30.0,  1e-20,  22.0, -1e300,
                        3e-17, 1e6,    -22.5,  40.0, -0.0,
                        0.0,   5e-324, -1e-18, 81.0, std::numeric_limits<double>::infinity(),
                        -64.0};
  for (bool withNan : {false, true})
  {
    if (withNan) settled[6] = std::numeric_limits<double>::quiet_NaN();
    double y[16];
    libraryTanhBlock(settled, y, 16);
    for (int i = 0; i < 16; ++i)
      ASSERT_TRUE(sameOrBothNan(y[i], std::tanh(settled[i]))) << withNan << " " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Paths, LibraryTanhBlock, ::testing::Values(KernelIsa::kGeneric, KernelIsa::kAvx2));

// The lanes check themselves against the library when the program starts; on a processor that
// has them, a failed check means this C library computes tanh differently and the saturator
// runs at the speed of the scalar calls.
TEST(LibraryTanhBlock, LanesServeWhereTheProcessorHasThem)
{
  __builtin_cpu_init();
  if (!__builtin_cpu_supports("avx2") || !__builtin_cpu_supports("fma"))
    GTEST_SKIP() << "no AVX2 and FMA here";
  EXPECT_TRUE(tanhLanesActive());
}
