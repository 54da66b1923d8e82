// The main-thread run loop: ticks in time order on the advancing thread, stopping from inside a
// tick, a clock that only moves when told.
#include "RunLoop.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

using iplug::RunLoop;

TEST(RunLoop, RunsDueTicksInTimeOrder)
{
  RunLoop loop;
  std::string log;
  RunLoop::Timer a(loop, 20.0, [&] { log += "a"; });
  RunLoop::Timer b(loop, 50.0, [&] { log += "b"; });
  RunLoop::Timer c(loop, 20.0, [&] { log += "c"; }); // same times as a: after it
  loop.Advance(19.9);
  EXPECT_EQ(log, "");
  loop.Advance(0.1);
  EXPECT_EQ(log, "ac");
  loop.Advance(80.0); // 40 a c, 50 b, 60 a c, 80 a c, 100 a b c
  EXPECT_EQ(log, "acacbacacabc");
  EXPECT_DOUBLE_EQ(loop.NowMs(), 100.0);
  EXPECT_EQ(loop.NTimers(), 3);
}

TEST(RunLoop, ClockMovesOnlyForFinitePositiveSteps)
{
  RunLoop loop;
  int ticks = 0;
  RunLoop::Timer t(loop, 10.0, [&] { ++ticks; });
  for (double bad :
       {0.0, -5.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
    loop.Advance(bad);
  EXPECT_EQ(ticks, 0);
  EXPECT_EQ(loop.NowMs(), 0.0);
  // A timer started later counts its first interval from the current time.
  loop.Advance(15.0);
  RunLoop::Timer late(loop, 10.0, [&] { ticks += 100; });
  loop.Advance(10.0); // t at 20, late at 25
  EXPECT_EQ(ticks, 102);
}

TEST(RunLoop, StoppedTimersTickNoMore)
{
  RunLoop loop;
  int aTicks = 0, bTicks = 0;
  auto b = std::make_unique<RunLoop::Timer>(loop, 10.0, [&] { ++bTicks; });
  std::unique_ptr<RunLoop::Timer> a;
  // A tick that stops another timer due at the same time, and then destroys its own timer.
  a = std::make_unique<RunLoop::Timer>(loop, 10.0,
                                       [&]
                                       {
                                         ++aTicks;
                                         b->Stop();
                                         a.reset();
                                       });
  loop.Advance(10.0); // b ran first (registered first), then a
  loop.Advance(100.0);
  EXPECT_EQ(aTicks, 1);
  EXPECT_EQ(bTicks, 1);
  EXPECT_FALSE(b->IsRunning());
  EXPECT_EQ(loop.NTimers(), 0);
}
