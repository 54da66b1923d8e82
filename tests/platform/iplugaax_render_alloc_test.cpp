// The kit's render path allocates nothing in steady state: not across block growth within the
// reserved size, latency changes, or the host's master bypass.
#include "RecordingPlug.h"
#include "tests/AllocationHooks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
// The test counts allocations through OnTestAllocation while a plug-in renders blocks of changing
// size, latency and bypass state. The flag limits counting to the render loop, so building the
// plug-in and its buffers is left out. The counter is cleared before the flag goes up, and the
// flag goes down before the result is checked.
std::atomic<bool> gCounting{false};
std::atomic<int> gAllocations{0};

} // namespace

// The hook touches nothing but atomics, so it makes no allocation of its own.
void OnTestAllocation(std::size_t)
{
  if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1, std::memory_order_relaxed);
}

TEST(RenderAllocation, NoneAcrossGrowthLatencyChangesAndBypass)
{
  for (int channels : {1, 2})
  {
    ControllerDouble controller(channels);
    RecordingPlug plug;
    ASSERT_EQ(plug.Initialize(&controller, nullptr), AAX_SUCCESS);
    // The buffers are made at the largest block size before counting starts, so the loop itself
    // never has to grow them.
    std::vector<std::vector<float>> in(2, std::vector<float>(8192, 0.1f)),
        out(2, std::vector<float>(8192, 0.0f));
    const int blocks[] = {64, 512, 513, 1000, 4096, 100, 8192, 8192, 7};
    const int latencies[] = {16, 80, 0, 16, 16, 80, 8192, 0, 16};

    gAllocations = 0;
    gCounting = true;
    for (int round = 0; round < 3; ++round)
      for (size_t i = 0; i < std::size(blocks); ++i)
      {
        plug.latencyToReport = latencies[i];
        // Adding the round shifts the pattern, so over three rounds each block in the list is
        // rendered once bypassed and twice active.
        plug.UpdateParameterNormalizedValue(iplug::IPlugAAX::kMasterBypassID,
                                            (i + round) % 3 == 0 ? 1.0 : 0.0);
        Render(plug, in, out, blocks[i]);
      }
    gCounting = false;
    EXPECT_EQ(gAllocations.load(), 0) << channels << " channel(s)";
    EXPECT_EQ(plug.GetBlockSize(), 8192);
  }
}
