/*
 * Checks that the block kernels give the same bits as one-sample process calls, both in their
 * outputs and in the state they leave for the next block. The usual pattern is two equal objects,
 * one run call by call as the reference and the other through the block function, followed by a
 * comparison of samples and state. The fixture repeats this for each pairing of block length and
 * instruction path, while the plain tests at the end loop over the paths themselves. The path is
 * forced before the kernels run and set to kAvx2 again afterwards.
 */
#include "dsp/BiquadCascade.h"
#include "dsp/CpuDispatch.h"
#include "dsp/HalfbandBlock.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <random>
#include <tuple>
#include <vector>

namespace
{
// Bitwise, so a signed zero or a last-bit difference shows.
template <typename T> bool same(const T& a, const T& b)
{
  // NaNs with different payloads differ here too, so tests that can produce NaN need an extra
  // isnan check.
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

std::vector<double> noise(int n, unsigned seed, double scale)
{
  // A fixed seed makes each run repeat the same samples, so a failing index can be reproduced.
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> d(-scale, scale);
  std::vector<double> v(n);
  for (double& x : v) x = d(rng);
  return v;
}

// Sections as the plug-in sets them: peaking, different gains, some ringing state.
void makeSections(Biquad* s, unsigned seed)
{
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> gain(-12.0, 12.0);
  const double centres[10] = {31, 63, 125, 250, 500, 1000, 2000, 4000, 8000, 16000};
  for (int k = 0; k < 10; ++k)
    for (int c = 0; c < 2; ++c)
    {
      // Left and right alternate: band k sits at 2k for the left and 2k + 1 for the right. Band 9
      // therefore uses sections 18 and 19, with Q = 0.4 + 9 * 0.07 = 1.03.
      s[2 * k + c] = Biquad(kPeak, centres[k] / 96000.0, 0.4 + k * 0.07, gain(rng));
      for (int n = 0; n < 5 + k; ++n) s[2 * k + c].process(static_cast<float>(gain(rng) * 0.01));
    }
}

// Two identical banks of sections.
void makeTwinSections(Biquad (&a)[20], Biquad (&b)[20], unsigned seed)
{
  makeSections(a, seed);
  // Copies the running state along with the coefficients. The parameters are references to arrays,
  // so sizeof covers all 20 sections; with pointer parameters it would give only the size of a
  // pointer.
  std::memcpy(static_cast<void*>(b), a, sizeof a);
}

std::vector<float> floatNoise(int n, unsigned seed, double scale)
{
  const auto v = noise(n, seed, scale);
  return std::vector<float>(v.begin(), v.end());
}

// Bit c: a section of channel c holds a value that is not finite.
int nonFiniteChannels(const Biquad* s)
{
  int channels = 0;
  for (int i = 0; i < 20; ++i)
    if (!std::isfinite(s[i].z1) || !std::isfinite(s[i].z2)) channels |= 1 << (i & 1);
  return channels;
}

class BlockKernels : public ::testing::TestWithParam<std::tuple<int, KernelIsa>>
{
protected:
  void SetUp() override
  {
    // The skip returns from SetUp, so an unsupported path is never forced.
    if (!kernelIsaSupported(std::get<1>(GetParam()))) GTEST_SKIP() << "path not available here";
    forceKernelIsa(std::get<1>(GetParam()));
  }
  void TearDown() override { forceKernelIsa(KernelIsa::kAvx2); }
  int frames() const { return std::get<0>(GetParam()); }
};

TEST_P(BlockKernels, CascadeEqualsSectionBySection)
{
  const int n = frames();
  Biquad plain[20], fast[20];
  makeTwinSections(plain, fast, 7);
  // The two channels differ in seed and in level, so a kernel that mixed them up would fail.
  const std::vector<float> inL = floatNoise(n, 1, 1.5), inR = floatNoise(n, 2, 0.01);
  // One extra element holds a marker that shows a write past the block.
  std::vector<float> outL(n + 1, 9.0f), outR(n + 1, 9.0f);

  processCascade(fast, inL.data(), inR.data(), outL.data(), outR.data(), n);
  for (int j = 0; j < n; ++j)
  {
    float xl = inL[j], xr = inR[j];
    for (int k = 0; k < 10; ++k)
    {
      // The running value is a float, so the reference rounds to single precision after each of
      // the ten sections. A kernel that carried doubles from one section to the next would differ
      // in the last bits.
      xl = plain[2 * k].process(xl);
      xr = plain[2 * k + 1].process(xr);
    }
    ASSERT_TRUE(same(outL[j], xl)) << j;
    ASSERT_TRUE(same(outR[j], xr)) << j;
  }
  EXPECT_EQ(outL[n], 9.0f); // nothing written past the block
  for (int s = 0; s < 20; ++s)
  {
    // Equal outputs are not enough: a difference left in the state would surface only in the
    // following block.
    EXPECT_TRUE(same(plain[s].z1, fast[s].z1)) << s;
    EXPECT_TRUE(same(plain[s].z2, fast[s].z2)) << s;
  }
}

TEST_P(BlockKernels, CascadeInPlaceEqualsSeparateBuffers)
{
  // The plug-in runs its equaliser in place: outputs written back over the inputs.
  const int n = frames();
  Biquad apart[20], inPlace[20];
  makeTwinSections(apart, inPlace, 5);
  const std::vector<float> inL = floatNoise(n, 3, 0.7), inR = floatNoise(n, 4, 0.2);
  std::vector<float> outL(n), outR(n);
  std::vector<float> bothL = inL, bothR = inR;
  processCascade(apart, inL.data(), inR.data(), outL.data(), outR.data(), n);
  // Works only if each input is read before its place is overwritten; otherwise the kernel would
  // filter its own output again.
  processCascade(inPlace, bothL.data(), bothR.data(), bothL.data(), bothR.data(), n);
  for (int j = 0; j < n; ++j)
  {
    ASSERT_TRUE(same(bothL[j], outL[j])) << j;
    ASSERT_TRUE(same(bothR[j], outR[j])) << j;
  }
  for (int s = 0; s < 20; ++s)
  {
    EXPECT_TRUE(same(apart[s].z1, inPlace[s].z1)) << s;
    EXPECT_TRUE(same(apart[s].z2, inPlace[s].z2)) << s;
  }
}

TEST_P(BlockKernels, CascadeEqualsSectionBySectionAtTheEdgesOfFloat)
{
  // Outputs that overflow float, go subnormal or are signed zeros, on both channels; cleared
  // sections give exact zeros for a silent start.
  const float edges[] = {0.0f,   -0.0f,  1e-45f, -1e-39f, 1.2e-38f, 3.4e38f, -3.4e38f,
                         2e-38f, 1e-30f, -7.0f,  0.0f,    65504.0f, -1e-44f, 1e38f};
  const int n = frames();
  for (bool cleared : {false, true})
  {
    Biquad plain[20], fast[20];
    makeSections(plain, 11);
    if (cleared)
      for (Biquad& b : plain) b.z1 = b.z2 = 0.0;
    std::memcpy(static_cast<void*>(fast), plain, sizeof plain);
    std::vector<float> inL(n), inR(n), outL(n), outR(n);
    for (int j = 0; j < n; ++j)
    {
      // Only the left channel gets the silent start, twelve samples long; after it the edge values
      // continue from index 12 of the table.
      inL[j] = cleared && j < 12 ? 0.0f : edges[j % std::size(edges)];
      // The stride 5 shares no factor with the table's 14 entries, so the right channel also
      // visits all of them, negated and in another order. It starts with -edges[3], then
      // -edges[8].
      inR[j] = -edges[(j * 5 + 3) % std::size(edges)];
    }
    const int reported = processCascade(fast, inL.data(), inR.data(), outL.data(), outR.data(), n);
    for (int j = 0; j < n; ++j)
    {
      float xl = inL[j], xr = inR[j];
      for (int k = 0; k < 10; ++k)
      {
        xl = plain[2 * k].process(xl);
        xr = plain[2 * k + 1].process(xr);
      }
      // Once a value overflows, infinity minus infinity can give NaN, whose sign and payload may
      // depend on the instructions used. Any NaN therefore matches any other, while all other
      // values must agree bit for bit.
      ASSERT_TRUE(same(outL[j], xl) || (std::isnan(outL[j]) && std::isnan(xl))) << cleared << " " << j;
      ASSERT_TRUE(same(outR[j], xr) || (std::isnan(outR[j]) && std::isnan(xr))) << cleared << " " << j;
    }
    for (int s = 0; s < 20; ++s)
    {
      EXPECT_TRUE(same(plain[s].z1, fast[s].z1) || (std::isnan(plain[s].z1) && std::isnan(fast[s].z1))) << s;
      EXPECT_TRUE(same(plain[s].z2, fast[s].z2) || (std::isnan(plain[s].z2) && std::isnan(fast[s].z2))) << s;
    }
    // The expected mask comes from the reference sections, so the kernel's report is not judged by
    // its own state.
    EXPECT_EQ(reported, nonFiniteChannels(plain)) << cleared;
  }
}

TEST_P(BlockKernels, CascadeReportsTheChannelLeftNotFinite)
{
  // Left stays small; right is driven past single precision, so its sections overflow.
  const int n = frames();
  Biquad s[20];
  makeSections(s, 3);
  // 3.4e38 is just below the largest float, so a slight boost turns a stage output into infinity,
  // which then enters the next section's state.
  std::vector<float> inL(n, 0.25f), inR(n, 3.4e38f), outL(n), outR(n);
  const int reported = processCascade(s, inL.data(), inR.data(), outL.data(), outR.data(), n);
  EXPECT_EQ(reported, nonFiniteChannels(s));
  // An empty block leaves the finite starting state alone, so only a block with samples must
  // report bit 1, the right channel.
  if (n > 0)
  {
    EXPECT_EQ(reported, 2);
  }
}

TEST_P(BlockKernels, OSAABlockEqualsCallByCall)
{
  const int n = frames();
  for (int step : {1, 2})
  {
    OSAA plain, fast;
    for (double v : noise(77, 3, 1.0)) plain.process(v); // some history, offset sign odd
    fast = plain;
    const auto x = noise(n, 4, 2.0);
    std::vector<double> y(n + 1, 9.0);
    // With step 2 the kernel stores only the outputs of even calls, packed together: calls 0, 2
    // and 4 land in y[0], y[1] and y[2]. The skipped calls must still advance the state.
    processOSAABlock(fast, x.data(), y.data(), n, step);
    for (int m = 0; m < n; ++m)
    {
      const double v = plain.process(x[m]);
      if (m % step == 0)
      {
        ASSERT_TRUE(same(y[m / step], v)) << m << " step " << step;
      }
    }
    EXPECT_TRUE(same(plain.denormalOffset, fast.denormalOffset));
    EXPECT_EQ(std::memcmp(plain.history, fast.history, sizeof plain.history), 0);
    EXPECT_EQ(std::memcmp(plain.coeffs, fast.coeffs, sizeof plain.coeffs), 0);
  }
}

TEST_P(BlockKernels, OSAABlockEqualsCallByCallOnZeroStuffedInput)
{
  // As the plug-in's interpolators run: a sample, then a stuffed zero, over several blocks.
  const int n = frames();
  OSAA plain, fast;
  const auto x = noise(4 * n + 300, 8, 1.0);
  std::vector<double> in(2 * n), y(2 * n);
  int at = 0;
  for (int block = 0; block < 4; ++block)
  {
    for (int j = 0; j < n; ++j)
    {
      in[2 * j] = x[at++];
      in[2 * j + 1] = 0.0;
    }
    // Each block makes 2n calls, an even number, so the stuffed zeros stay on odd calls from one
    // block to the next while the history carries over.
    processOSAABlock(fast, in.data(), y.data(), 2 * n, 1);
    for (int m = 0; m < 2 * n; ++m) ASSERT_TRUE(same(y[m], plain.process(in[m]))) << block << " call " << m;
  }
  EXPECT_TRUE(same(plain.denormalOffset, fast.denormalOffset));
  EXPECT_EQ(std::memcmp(plain.history, fast.history, sizeof plain.history), 0);
}

TEST_P(BlockKernels, OSEQBlockEqualsCallByCall)
{
  const int n = frames();
  OSEQ plain, fast;
  // The second input is the first scaled by -0.5, so the history built up here differs between the
  // two inputs.
  for (double v : noise(41, 5, 1.0)) plain.process(v, -v * 0.5);
  fast = plain;
  const auto a = noise(n, 6, 1.0), b = noise(n, 7, 1.0);
  std::vector<double> y(n + 1, 9.0);
  processOSEQBlock(fast, a.data(), b.data(), y.data(), n);
  for (int m = 0; m < n; ++m) ASSERT_TRUE(same(y[m], plain.process(a[m], b[m]))) << m;
  EXPECT_EQ(y[n], 9.0);
  EXPECT_EQ(std::memcmp(plain.history, fast.history, sizeof plain.history), 0);
  EXPECT_EQ(std::memcmp(plain.coeffs, fast.coeffs, sizeof plain.coeffs), 0);
}

// The lengths sit on and beside 8, 32 and 512, to exercise whole passes as well as leftover
// samples, and 0 covers the empty block. Sixteen lengths on two paths make 32 runs of each test.
INSTANTIATE_TEST_SUITE_P(Lengths, BlockKernels,
                         ::testing::Combine(::testing::Values(0, 1, 2, 7, 8, 9, 10, 31, 32, 33, 64, 511, 512,
                                                              513, 1025, 4096),
                                            ::testing::Values(KernelIsa::kGeneric, KernelIsa::kAvx2)));

TEST(BlockKernels, OSAABlockOnZeroStuffedInputInPassesOfAnyLength)
{
  // Odd lengths move the stuffed zeros between the odd and even positions of the next pass, and
  // leave a last even output without an odd partner.
  const int lengths[] = {1, 7, 14, 63, 64, 3, 130, 9, 2, 511};
  for (KernelIsa isa : {KernelIsa::kGeneric, KernelIsa::kAvx2})
  {
    if (!kernelIsaSupported(isa)) continue;
    forceKernelIsa(isa);
    OSAA plain, fast;
    const auto x = noise(1024, 9, 1.0);
    std::vector<double> in(1024), y(1024);
    for (int m = 0; m < 1024; ++m) in[m] = (m & 1) ? 0.0 : x[m];
    int at = 0;
    for (int n : lengths)
    {
      // The first pass takes one sample, so the second starts at in[1] with the zeros on its even
      // positions, and the third starts at in[8] with them on odd ones again. The lengths add up
      // to 804, which must stay within the 1024 prepared samples.
      processOSAABlock(fast, in.data() + at, y.data(), n, 1);
      for (int m = 0; m < n; ++m) ASSERT_TRUE(same(y[m], plain.process(in[at + m]))) << n << " call " << m;
      at += n;
      ASSERT_TRUE(same(plain.denormalOffset, fast.denormalOffset)) << n;
      ASSERT_EQ(std::memcmp(plain.history, fast.history, sizeof plain.history), 0) << n;
    }
  }
  forceKernelIsa(KernelIsa::kAvx2);
}

TEST(BlockKernels, SilenceKeepsTheOffsetResidueAlike)
{
  // Zero history and zero input: every pair sums to a signed zero, the case the skipped taps touch.
  for (KernelIsa isa : {KernelIsa::kGeneric, KernelIsa::kAvx2})
  {
    if (!kernelIsaSupported(isa)) continue;
    forceKernelIsa(isa);
    // The objects must be new for each path, since any earlier signal would leave non-zero history
    // and miss this case.
    OSAA plain, fast;
    OSEQ plainEq, fastEq;
    std::vector<double> zeros(300, 0.0), y(300), yEq(300);
    processOSAABlock(fast, zeros.data(), y.data(), 300, 1);
    processOSEQBlock(fastEq, zeros.data(), zeros.data(), yEq.data(), 300);
    for (int m = 0; m < 300; ++m)
    {
      EXPECT_TRUE(same(y[m], plain.process(0.0))) << m;
      EXPECT_EQ(yEq[m], plainEq.process(0.0, 0.0)) << m; // equal up to the sign of zero
    }
  }
  forceKernelIsa(KernelIsa::kAvx2);
}
} // namespace
