// The kit's render path: host buffers into double scratch buffers and back, the block-growth
// reset, mono channels, the latency report and the host's master bypass.
#include "RecordingPlug.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace
{
// The tests push float buffers through RecordingPlug and compare the output, the calls it logged
// and the latencies the controller double received. Initialize comes first and performs one reset
// of its own. After it, a block larger than any before resets the plug-in ahead of its callback,
// which adds 0.5 to the signal. Under host bypass the callback is replaced by a delay as long as
// the reported latency.
std::vector<std::vector<float>> Buffers(int channels, int frames, float value)
{
  return std::vector<std::vector<float>>(static_cast<size_t>(channels),
                                         std::vector<float>(static_cast<size_t>(frames), value));
}

struct GrowthCase
{
  const char* name;
  std::vector<int> blocks;
  std::vector<int> resetsAfter; // cumulative
  // Under bypass the resets must still happen, though the callback does not run.
  bool hostBypass;
};

class BlockGrowth : public ::testing::TestWithParam<GrowthCase>
{
};
} // namespace

TEST_P(BlockGrowth, OnlyANewMaximumResetsAndBeforeItsBlock)
{
  const GrowthCase& c = GetParam();
  ControllerDouble controller;
  RecordingPlug plug;
  ASSERT_EQ(plug.Initialize(&controller, nullptr), AAX_SUCCESS);
  ASSERT_EQ(plug.resets, 1); // initialisation
  if (c.hostBypass) plug.UpdateParameterNormalizedValue(iplug::IPlugAAX::kMasterBypassID, 1.0);
  // Initialisation leaves the block size at 512, so blocks up to that length cause no reset.
  int maximum = 512;
  for (size_t i = 0; i < c.blocks.size(); ++i)
  {
    const int n = c.blocks[i];
    auto in = Buffers(2, n, 0.25f), out = Buffers(2, n, 0.0f);
    // Clearing the log here limits it to one block. A growing block then reads "RP", or "R" alone
    // under host bypass, and any other block "P" or nothing.
    plug.log.clear();
    Render(plug, in, out, n);
    EXPECT_EQ(plug.resets - 1, c.resetsAfter[i]) << "block " << i << " of " << n;
    const bool grew = n > maximum;
    // The maximum never shrinks: after 1024 a block of 600 resets nothing, and 1025 does.
    maximum = std::max(maximum, n);
    EXPECT_EQ(plug.GetBlockSize(), maximum);
    if (grew)
    {
      // The new size has to be in place when the reset hook runs, since that is where a plug-in
      // sizes its own buffers.
      EXPECT_EQ(plug.blockSizeAtReset, n);
    }
    const std::string expected = std::string(grew ? "R" : "") + (c.hostBypass ? "" : "P");
    EXPECT_EQ(plug.log, expected);
    // The grown buffers carry the whole block.
    EXPECT_EQ(out[1][static_cast<size_t>(n - 1)], c.hostBypass ? 0.25f : 0.75f);
  }
}

// Starting at 8192 costs one reset, because that already exceeds 512. The following 4096 costs
// none, and 8193 costs the second.
INSTANTIATE_TEST_SUITE_P(
    Sequences, BlockGrowth,
    ::testing::Values(GrowthCase{"FromTheStart", {512, 513, 1024, 600, 1025}, {0, 1, 2, 2, 3}, false},
                      GrowthCase{"ShortBlocks", {1, 64, 511, 512, 512}, {0, 0, 0, 0, 0}, false},
                      GrowthCase{"PastTheReservedSize", {8192, 4096, 8193, 9000}, {1, 1, 2, 3}, false},
                      GrowthCase{"WhileTheHostBypasses", {512, 513, 1024, 600, 1025}, {0, 1, 2, 2, 3}, true}),
    [](const auto& p) { return std::string(p.param.name); });

class Channels : public ::testing::TestWithParam<int>
{
};

// Float to double and back is exact; the kit writes only the connected host outputs.
TEST_P(Channels, ConnectedChannelsRoundTripExactly)
{
  const int channels = GetParam();
  ControllerDouble controller(channels);
  RecordingPlug plug;
  plug.monoExpected = channels == 1;
  ASSERT_EQ(plug.Initialize(&controller, nullptr), AAX_SUCCESS);
  EXPECT_EQ(plug.NChannelsConnected(iplug::kInput), channels);
  EXPECT_EQ(plug.NChannelsConnected(iplug::kOutput), channels);

  // The fixed seed gives the same signal on each run, so a failing frame can be reproduced.
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
  for (int block = 0; block < 3; ++block)
  {
    const int n = 300;
    // -7 cannot come out of the render path, as the inputs lie between -1 and 1 and gain 0.5, so
    // an output still holding it was not written.
    auto in = Buffers(2, n, 0.0f), out = Buffers(2, n, -7.0f);
    for (auto& c : in)
      for (float& s : c) s = dist(rng); // the second host input carries signal too
    Render(plug, in, out, n);
    for (int c = 0; c < 2; ++c)
      for (int i = 0; i < n; ++i)
      {
        // The sum is formed in double and then narrowed, as on the render path, so exact equality
        // is fair. In mono the second output must keep its -7.
        const float expected = c < channels ? static_cast<float>(static_cast<double>(in[c][i]) + 0.5) : -7.0f;
        ASSERT_EQ(out[c][i], expected) << "channel " << c << " frame " << i;
      }
  }
  EXPECT_FALSE(plug.secondInputNonZero); // mono: a silent second input on every call
}

INSTANTIATE_TEST_SUITE_P(MonoAndStereo, Channels, ::testing::Values(1, 2));

TEST(RenderPath, EmptyAndNegativeBlocksReachTheCallbackAndTouchNoBuffer)
{
  ControllerDouble controller;
  RecordingPlug plug;
  plug.Initialize(&controller, nullptr);
  // The callback reports this latency, so it also shows that a block without frames still reaches
  // the callback.
  plug.latencyToReport = 16;
  for (int n : {0, -5})
  {
    auto in = Buffers(2, 4, 1.0f), out = Buffers(2, 4, -7.0f);
    Render(plug, in, out, n);
    EXPECT_EQ(plug.lastFrames, n);
    for (auto& c : out)
      for (float s : c) EXPECT_EQ(s, -7.0f);
  }
  // A pending latency change is still reported, once.
  EXPECT_EQ(controller.nReports, 1);
  // Both blocks carried the same latency, so the second adds no report.
  EXPECT_EQ(controller.reports[0], 16);
  EXPECT_EQ(plug.GetLatency(), 16);

  // No render record, no frame count, no host buffers: nothing breaks.
  plug.RenderAudio(nullptr);
  AAX_SIPlugRenderInfo info;
  plug.RenderAudio(&info);
  // With a frame count but no host buffers, the callback still runs and is told 32 frames.
  int32_t n = 32;
  info.mNumSamples = &n;
  plug.RenderAudio(&info);
  EXPECT_EQ(plug.lastFrames, 32);
}

TEST(RenderPath, LatencyIsReportedStoredAndSizesTheBypassDelay)
{
  ControllerDouble controller;
  RecordingPlug plug;
  plug.Initialize(&controller, nullptr);
  // Repeated values must stay silent, so six blocks give four reports. Going back to 0 counts as a
  // change like any other.
  const int sequence[] = {16, 16, 80, 80, 0, 16};
  for (int l : sequence)
  {
    plug.latencyToReport = l;
    auto in = Buffers(2, 64, 0.0f), out = Buffers(2, 64, 0.0f);
    Render(plug, in, out, 64);
    EXPECT_EQ(plug.GetLatency(), l);
  }
  ASSERT_EQ(controller.nReports, 4); // each change once
  EXPECT_EQ(controller.reports[0], 16);
  EXPECT_EQ(controller.reports[1], 80);
  EXPECT_EQ(controller.reports[2], 0);
  EXPECT_EQ(controller.reports[3], 16);
}

namespace
{
struct BypassCase
{
  int latency;
  // Blocks shorter than the latency make the delay carry samples over several render calls.
  int blockSize;
};

class HostBypass : public ::testing::TestWithParam<BypassCase>
{
};
} // namespace

// While the host bypasses, output is the input delayed by the reported latency, across blocks,
// and the audio callback is not called.
TEST_P(HostBypass, DelaysTheInputByTheLatency)
{
  const BypassCase& c = GetParam();
  ControllerDouble controller;
  RecordingPlug plug;
  plug.Initialize(&controller, nullptr);
  // The latency is set directly, because the callback that would otherwise report it does not run
  // during bypass.
  plug.SetLatency(c.latency);
  EXPECT_EQ(plug.GetLatency(), c.latency);
  // Bypass counts as on from 0.5 upwards. The 0.49 further down turns it off.
  plug.UpdateParameterNormalizedValue(iplug::IPlugAAX::kMasterBypassID, 0.5);
  const int total = 400;
  std::vector<float> input(total), output;
  // Every sample gets its own magnitude and the signs alternate, so a shift by even one frame
  // shows. Whole numbers this small are exact in float.
  for (int i = 0; i < total; ++i)
    input[static_cast<size_t>(i)] = static_cast<float>(i + 1) * (i % 2 ? 1.0f : -1.0f);
  for (int start = 0; start < total; start += c.blockSize)
  {
    // The last block may be short: with blocks of 64, six of them cover 384 frames and 16 remain.
    const int n = std::min(c.blockSize, total - start);
    auto in = Buffers(2, n, 0.0f), out = Buffers(2, n, -7.0f);
    for (int i = 0; i < n; ++i) in[0][i] = in[1][i] = input[static_cast<size_t>(start + i)];
    Render(plug, in, out, n);
    for (int i = 0; i < n; ++i)
    {
      ASSERT_EQ(out[0][i], out[1][i]);
      output.push_back(out[0][i]);
    }
  }
  EXPECT_EQ(plug.blocks, 0);
  // Silence fills the first frames up to the latency, then the input follows. With a latency of
  // 16, output 16 is input 0, which is -1.
  for (int i = 0; i < total; ++i)
    ASSERT_EQ(output[static_cast<size_t>(i)],
              i < c.latency ? 0.0f : input[static_cast<size_t>(i - c.latency)])
        << i;

  // Off again: the callback runs.
  plug.UpdateParameterNormalizedValue(iplug::IPlugAAX::kMasterBypassID, 0.49);
  auto in = Buffers(2, 8, 0.0f), out = Buffers(2, 8, 0.0f);
  Render(plug, in, out, 8);
  EXPECT_EQ(plug.blocks, 1);
}

// A latency of 0 passes the input straight through. 16 with blocks of 7 and 80 with blocks of 33
// do not divide evenly, so the delay has to wrap in the middle of a block.
INSTANTIATE_TEST_SUITE_P(Latencies, HostBypass,
                         ::testing::Values(BypassCase{0, 64}, BypassCase{16, 64}, BypassCase{16, 7},
                                           BypassCase{80, 512}, BypassCase{80, 33}, BypassCase{80, 1}));

TEST(RenderPath, ALatencyChangeClearsTheBypassDelay)
{
  ControllerDouble controller;
  RecordingPlug plug;
  plug.Initialize(&controller, nullptr);
  plug.SetLatency(16);
  plug.UpdateParameterNormalizedValue(iplug::IPlugAAX::kMasterBypassID, 1.0);
  auto in = Buffers(2, 16, 1.0f), out = Buffers(2, 16, 0.0f);
  Render(plug, in, out, 16); // the delay now holds ones
  plug.SetLatency(16);       // resized to the same length and cleared
  Render(plug, in, out, 16);
  // Without the clearing, the ones from the first block would come out here. The ones fed in
  // during this call appear in the next block.
  for (float s : out[0]) EXPECT_EQ(s, 0.0f);
  Render(plug, in, out, 16);
  for (float s : out[0]) EXPECT_EQ(s, 1.0f);
}

TEST(ChannelStrings, ParseIntoConfigurationsOfBuses)
{
  std::vector<iplug::IOConfig> configs;
  int maxIn = 0, maxOut = 0, maxInBuses = 0, maxOutBuses = 0;
  // Spaces separate configurations and a dash separates inputs from outputs. The return value is
  // the number of configurations, and the maxima are taken over all of them.
  EXPECT_EQ(
      iplug::IPlugProcessor::ParseChannelIOStr("1-1 2-2", configs, maxIn, maxOut, maxInBuses, maxOutBuses),
      2);
  EXPECT_EQ(maxIn, 2);
  EXPECT_EQ(maxOut, 2);
  EXPECT_EQ(maxInBuses, 1);
  EXPECT_EQ(maxOutBuses, 1);
  EXPECT_EQ(configs[0].NChansOnBusSAFE(iplug::kInput, 0), 1);
  EXPECT_EQ(configs[1].NChansOnBusSAFE(iplug::kOutput, 0), 2);
  // Asking for a bus that does not exist gives 0 channels.
  EXPECT_EQ(configs[1].NChansOnBusSAFE(iplug::kOutput, 1), 0);

  // A dot splits one side into buses, so "2.1" is two input buses with 2 + 1 = 3 channels, and "0"
  // means no bus at all. The last three entries each lack a valid number on one side and are
  // skipped, leaving two. The results of the earlier call are replaced, not added to.
  EXPECT_EQ(iplug::IPlugProcessor::ParseChannelIOStr("2.1-2 0-1 x-1 1- -1", configs, maxIn, maxOut,
                                                     maxInBuses, maxOutBuses),
            2);
  EXPECT_EQ(configs[0].NBuses(iplug::kInput), 2);
  EXPECT_EQ(configs[0].GetTotalNChannels(iplug::kInput), 3);
  EXPECT_EQ(configs[1].NBuses(iplug::kInput), 0);
  EXPECT_EQ(maxInBuses, 2);
  // A null string gives no configurations.
  EXPECT_EQ(
      iplug::IPlugProcessor::ParseChannelIOStr(nullptr, configs, maxIn, maxOut, maxInBuses, maxOutBuses), 0);
}
