// Creation through MakePlug: instances created on two threads at once are built one after the
// other, and a construction that throws leaves no object and no locked mutex.
#include "HostDouble.h"
#include "tests/AllocationHooks.h"

#include "RunLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <chrono>
#include <cstdlib>
#include <future>
#include <new>
#include <thread>

namespace
{
using Clock = std::chrono::steady_clock;

// Allocation hooks, armed by the tests. A hold slows the object's allocation down, so an
// unserialised second construction would overlap it; a failure throws at a chosen allocation.
std::atomic<bool> gHoldObjectAllocation{false};
std::atomic<int> gFailAtAllocation{-1}; // counts down; throws when it reaches 0
std::atomic<bool> gFailObjectAllocation{false};
std::atomic<int> gObjectAllocations{0};
Clock::time_point gObjectAllocatedAt[2];

// Whether MakePlug can run to the end on another thread within a generous time.
bool MakePlugCompletesOnAnotherThread()
{
  auto result = std::async(std::launch::async,
                           []
                           {
                             iplug::IPlugAAX* plug = MakePlug(iplug::InstanceInfo{});
                             const bool ok = plug != nullptr;
                             static_cast<AAX_CEffectParameters*>(plug)->Release();
                             return ok;
                           });
  return result.wait_for(std::chrono::seconds(20)) == std::future_status::ready && result.get();
}
} // namespace

void OnTestAllocation(std::size_t size)
{
  if (size == sizeof(Quillmere))
  {
    if (gFailObjectAllocation.exchange(false)) throw std::bad_alloc();
    const int n = gObjectAllocations.fetch_add(1);
    if (gHoldObjectAllocation.load() && n < 2)
    {
      gObjectAllocatedAt[n] = Clock::now();
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  }
  if (gFailAtAllocation.load() >= 0 && gFailAtAllocation.fetch_sub(1) == 0) throw std::bad_alloc();
}

TEST(MakePlug, TwoThreadsAtOnceAreBuiltOneAfterTheOther)
{
  gObjectAllocations = 0;
  gHoldObjectAllocation = true;
  std::barrier start(2);
  AAX_CEffectParameters* made[2] = {};
  auto create = [&](int i)
  {
    start.arrive_and_wait();
    made[i] = iplug::IPlugAAX::Create();
  };
  std::thread a(create, 0), b(create, 1);
  a.join();
  b.join();
  gHoldObjectAllocation = false;

  ASSERT_NE(made[0], nullptr);
  ASSERT_NE(made[1], nullptr);
  EXPECT_NE(made[0], made[1]);
  // The second allocation waited until the first object (held 100 ms in its allocation) was built.
  const auto gap = gObjectAllocatedAt[1] - gObjectAllocatedAt[0];
  EXPECT_GE(std::chrono::abs(gap), std::chrono::milliseconds(100));
  for (AAX_CEffectParameters* e : made)
  {
    auto& q = *static_cast<Quillmere*>(static_cast<iplug::IPlugAAX*>(e));
    EXPECT_EQ(q.mix, 1.0);
    EXPECT_EQ(q.dryDelayLength, 16);
    e->Release();
  }
}

// The object's own allocation failing, and failures at several points inside the kit's and the
// plug-in's construction.
TEST(MakePlug, AThrowingConstructionLeavesNoObjectAndTheMutexFree)
{
  const int32_t live = AAX_CEffectParameters::LiveInstanceCount();
  const int timers = iplug::RunLoop::Main().NTimers();

  gFailObjectAllocation = true;
  EXPECT_THROW(MakePlug(iplug::InstanceInfo{}), std::bad_alloc);
  EXPECT_TRUE(MakePlugCompletesOnAnotherThread());

  for (int failAt : {1, 5, 20, 60, 120})
  {
    gFailAtAllocation = failAt;
    EXPECT_EQ(iplug::IPlugAAX::Create(), nullptr) << failAt; // the creation procedure answers null
    gFailAtAllocation = -1;
    EXPECT_EQ(AAX_CEffectParameters::LiveInstanceCount(), live) << failAt;
    EXPECT_EQ(iplug::RunLoop::Main().NTimers(), timers) << failAt;
    EXPECT_TRUE(MakePlugCompletesOnAnotherThread()) << failAt;
  }
}
