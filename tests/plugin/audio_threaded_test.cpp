// Host parameter changes, state restores and render calls on three threads at once: the render
// path reads the cached values without a lock and must stay race-free and finite.
#include "HostDouble.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <string>
#include <thread>

TEST(AudioThreads, ParametersStateAndRenderAtOnce)
{
  HostDouble host;
  ASSERT_TRUE(host.CreateAndInitialize());
  ASSERT_EQ(host.SetParam(Quillmere::kOversample, 1.0), AAX_SUCCESS);
  const std::vector<uint8_t> saved = host.SaveChunk();
  ASSERT_EQ(saved.size(), 372u);
  // Value requests go unanswered here; the test drives the host side itself.
  host.mAnswerValueRequests = false;

  std::atomic<bool> stop{false};
  std::atomic<bool> finite{true};
  std::thread render(
      [&]
      {
        std::vector<std::vector<float>> in(2, std::vector<float>(256)), out(2, std::vector<float>(256));
        for (int j = 0; j < 256; ++j) in[0][j] = in[1][j] = static_cast<float>(0.7 * std::sin(0.05 * j));
        for (int b = 0; b < 400; ++b)
        {
          host.Render(in, out, b % 3 == 0 ? 64 : 256);
          for (float v : out[0])
            if (!std::isfinite(v)) finite = false;
        }
        stop = true;
      });
  std::thread params(
      [&]
      {
        for (int i = 0; !stop; ++i)
        {
          const int index = i % Quillmere::kNumParams;
          host.Effect()->SetParameterNormalizedValue(std::to_string(index + 1).c_str(), (i % 7) / 6.0);
        }
      });
  std::thread state(
      [&]
      {
        while (!stop) host.RestoreChunk(saved);
      });
  render.join();
  params.join();
  state.join();
  EXPECT_TRUE(finite);
}
