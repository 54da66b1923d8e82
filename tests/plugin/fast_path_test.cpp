// The block-wise audio path against the per-sample reference on every instruction-set path and
// in both layouts: the block lengths that split the internal chunks and vector widths unevenly,
// "Oversample" and "Main Bypass" switched at such boundaries, final states compared bit for bit.
#include "chain_fixture.h"

#include "dsp/CpuDispatch.h"

#include <tuple>

namespace
{
class FastPath : public ::testing::TestWithParam<std::tuple<KernelIsa, int>>
{
protected:
  void SetUp() override
  {
    if (!kernelIsaSupported(std::get<0>(GetParam()))) GTEST_SKIP() << "path not available here";
    forceKernelIsa(std::get<0>(GetParam()));
  }
  void TearDown() override { forceKernelIsa(KernelIsa::kAvx2); }
};

TEST_P(FastPath, EqualsTheReferenceAcrossLengthsAndSwitches)
{
  chain::Pair p(48000.0, std::get<1>(GetParam()));
  chain::BusySetting(p);
  const int lengths[] = {0, 1, 7, 64, 511, 512, 513, 4096};
  for (int os : {0, 1})
  {
    p.Set(Quillmere::kOversample, os);
    for (int n : lengths) ASSERT_TRUE(p.Run(n)) << "oversample " << os << " length " << n;
  }
  // Switches landing inside what would otherwise be one chunk or one vector group.
  const struct
  {
    int index;
    double value;
    int frames;
  } switches[] = {{Quillmere::kOversample, 0, 129}, {Quillmere::kOversample, 1, 3},
                  {Quillmere::kMainBypass, 0, 77},  {Quillmere::kMainBypass, 1, 255},
                  {Quillmere::kOversample, 0, 5},   {Quillmere::kMainBypass, 0, 1},
                  {Quillmere::kMainBypass, 1, 130}, {Quillmere::kOversample, 1, 4096}};
  for (const auto& s : switches)
  {
    p.Set(s.index, s.value);
    ASSERT_TRUE(p.Run(s.frames)) << s.index << " = " << s.value;
  }
  p.ExpectSameState();
}

INSTANTIATE_TEST_SUITE_P(PathsAndLayouts, FastPath,
                         ::testing::Combine(::testing::Values(KernelIsa::kGeneric, KernelIsa::kAvx2),
                                            ::testing::Values(1, 2)));
} // namespace
