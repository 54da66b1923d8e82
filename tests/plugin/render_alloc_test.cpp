// The render path allocates nothing once the instance is initialised: steady blocks, blocks right
// after parameter changes, latency changes, a state restore, block growth within the reserved
// size, the main switch and the host's master bypass. Every global operator new and, outside the
// sanitizer builds (which own malloc), every malloc is counted.
#include "HostDouble.h"
#define QUILLMERE_HOOK_MALLOC
#include "tests/AllocationHooks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>

namespace
{
std::atomic<bool> gArmed{false};
std::atomic<long> gAllocations{0};

void Count()
{
  if (gArmed.load(std::memory_order_relaxed)) gAllocations.fetch_add(1, std::memory_order_relaxed);
}
} // namespace

void OnTestAllocation(std::size_t)
{
  Count();
}

namespace
{
// A render call as the host makes it, with no container of its own.
class Renderer
{
public:
  explicit Renderer(HostDouble& host) : mHost(host)
  {
    for (int c = 0; c < 2; ++c)
    {
      mIn[c] = mInData[c];
      mOut[c] = mOutData[c];
      for (int j = 0; j < kMax; ++j) mInData[c][j] = static_cast<float>(0.5 * std::sin(0.01 * j * (c + 1)));
    }
  }
  void operator()(int nFrames)
  {
    int32_t n = nFrames;
    AAX_CIPlugParameters* self = static_cast<iplug::IPlugAAX*>(mHost.Effect());
    AAX_SIPlugRenderInfo info;
    info.mAudioInputs = mIn;
    info.mAudioOutputs = mOut;
    info.mNumSamples = &n;
    info.mPluginParameters = &self;
    self->RenderAudio(&info);
  }

private:
  static constexpr int kMax = 8192;
  HostDouble& mHost;
  float mInData[2][kMax];
  float mOutData[2][kMax];
  float* mIn[2];
  float* mOut[2];
};

class RenderAllocations : public ::testing::TestWithParam<int>
{
};

TEST_P(RenderAllocations, NoneOnTheRenderPath)
{
  HostDouble host(48000.0, GetParam());
  ASSERT_TRUE(host.CreateAndInitialize());
  auto render = std::make_unique<Renderer>(host);
  (*render)(256); // the first latency report

  long total = 0;
  auto armed = [&](auto&& work)
  {
    gAllocations = 0;
    gArmed = true;
    work();
    gArmed = false;
    total += gAllocations;
  };

  armed(
      [&]
      {
        for (int b = 0; b < 50; ++b) (*render)(512);
      });
  for (int k = 0; k < 20; ++k) ASSERT_EQ(host.SetParam(k, 0.9 - 0.04 * k), AAX_SUCCESS);
  ASSERT_EQ(host.SetParam(Quillmere::kInputGain, 0.8), AAX_SUCCESS);
  armed(
      [&]
      {
        for (int b = 0; b < 20; ++b) (*render)(64);
      });
  ASSERT_EQ(host.SetParam(Quillmere::kOversample, 1.0), AAX_SUCCESS); // latency 16 -> 80
  armed(
      [&]
      {
        for (int b = 0; b < 20; ++b) (*render)(333);
      });
  const std::vector<uint8_t> saved = host.SaveChunk();
  ASSERT_EQ(host.SetParam(Quillmere::kOversample, 0.0), AAX_SUCCESS);
  armed([&] { (*render)(100); });
  ASSERT_EQ(host.RestoreChunk(saved), AAX_SUCCESS); // off the render thread; may allocate
  armed(
      [&]
      {
        for (int b = 0; b < 10; ++b) (*render)(128);
      });
  armed(
      [&]
      {
        (*render)(4096);
        (*render)(8192);
        (*render)(1);
        (*render)(0);
      }); // growth within the reserve
  ASSERT_EQ(host.SetParam(Quillmere::kMainBypass, 0.0), AAX_SUCCESS);
  armed(
      [&]
      {
        for (int b = 0; b < 5; ++b) (*render)(256);
      });
  ASSERT_EQ(host.SetParam(Quillmere::kMainBypass, 1.0), AAX_SUCCESS);
  ASSERT_EQ(host.SetParam(iplug::IPlugAAX::kMasterBypassID, 1.0), AAX_SUCCESS);
  armed(
      [&]
      {
        for (int b = 0; b < 5; ++b) (*render)(256);
      });
  ASSERT_EQ(host.SetParam(iplug::IPlugAAX::kMasterBypassID, 0.0), AAX_SUCCESS);
  armed(
      [&]
      {
        for (int b = 0; b < 5; ++b) (*render)(256);
      });

  EXPECT_EQ(total, 0);
  // The counter itself works.
  gAllocations = 0;
  gArmed = true;
  void* probe = ::operator new(16);
  gArmed = false;
  ::operator delete(probe);
  EXPECT_GE(gAllocations.load(), 1);
}

INSTANTIATE_TEST_SUITE_P(Layouts, RenderAllocations, ::testing::Values(1, 2));
} // namespace
