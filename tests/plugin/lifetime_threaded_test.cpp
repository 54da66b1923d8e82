// Instances made, driven and released on a host thread while the main thread runs the kit's
// timers: the last release stops an instance's timer before any of it is destroyed, so a tick
// never meets a half-destroyed object.
#include "HostDouble.h"

#include "RunLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

TEST(LifetimeThreaded, ReleaseWhileTheMainThreadTicks)
{
  std::atomic<bool> stop{false};
  std::thread mainThread(
      [&]
      {
        while (!stop.load()) iplug::RunLoop::Main().Advance(20.0);
      });

  for (int round = 0; round < 20; ++round)
  {
    HostDouble host;
    ASSERT_TRUE(host.CreateAndInitialize());
    for (int i = 0; i < 200; ++i) host.SetParam(i % 45, (i % 10) / 10.0); // queued for the timer
    std::vector<uint8_t> saved = host.SaveChunk();
    ASSERT_EQ(host.RestoreChunk(saved), AAX_SUCCESS);
    host.Destroy();
  }
  stop = true;
  mainThread.join();
  EXPECT_EQ(iplug::RunLoop::Main().NTimers(), 0);
}
