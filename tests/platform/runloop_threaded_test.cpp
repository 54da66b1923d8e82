// Stopping a timer from another thread waits for its running tick, so the owner can destroy
// what the tick uses right after Stop returns.
#include "RunLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

using iplug::RunLoop;

TEST(RunLoopThreaded, StopWaitsForTheRunningTick)
{
  RunLoop loop;
  std::atomic<bool> inTick{false}, tickDone{false};
  auto owned = std::make_unique<int>(0);
  RunLoop::Timer timer(loop, 20.0,
                       [&]
                       {
                         inTick = true;
                         std::this_thread::sleep_for(std::chrono::milliseconds(50));
                         ++*owned;
                         tickDone = true;
                       });
  std::thread main([&] { loop.Advance(20.0); });
  while (!inTick) std::this_thread::yield();
  timer.Stop();
  EXPECT_TRUE(tickDone);
  owned.reset(); // the tick has finished with it
  main.join();
}

TEST(RunLoopThreaded, TimersComeAndGoWhileTheLoopRuns)
{
  RunLoop loop;
  std::atomic<bool> stop{false};
  std::atomic<int> ticks{0};
  std::thread main(
      [&]
      {
        while (!stop) loop.Advance(5.0);
      });
  for (int i = 0; i < 200; ++i)
  {
    RunLoop::Timer t(loop, 5.0, [&] { ++ticks; });
    std::this_thread::yield();
  }
  stop = true;
  main.join();
  EXPECT_EQ(loop.NTimers(), 0);
}
