#pragma once
// The kit's recursive mutex: a thread that holds it may take it again without blocking.
// Any thread; blocks while another thread holds it. Meets BasicLockable, so standard scope
// guards (std::lock_guard) hold it.
#include <mutex>

namespace iplug
{
class WDL_Mutex
{
public:
  WDL_Mutex() = default;
  WDL_Mutex(const WDL_Mutex&) = delete;
  WDL_Mutex& operator=(const WDL_Mutex&) = delete;

  void lock() { mMutex.lock(); }
  void unlock() { mMutex.unlock(); }
  bool try_lock() { return mMutex.try_lock(); }

private:
  std::recursive_mutex mMutex;
};
} // namespace iplug
