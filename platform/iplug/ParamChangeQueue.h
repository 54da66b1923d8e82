#pragma once
// Parameter changes from the host waiting for the editor: a fixed ring of 512 entries; a change
// that finds it full is dropped. Push on host threads, pop on the main thread; a short lock
// guards the ring (never the render thread). Allocates nothing.
#include <array>
#include <mutex>

namespace iplug
{
class ParamChangeQueue
{
public:
  static constexpr int kCapacity = 512;

  struct Change
  {
    int paramIdx = -1;
    double value = 0.0;
    bool normalized = true;
  };

  // False when the queue is full and the change was dropped.
  bool Push(const Change& change)
  {
    std::lock_guard<std::mutex> lock(mMutex);
    if (mCount == kCapacity) return false;
    mRing[static_cast<size_t>((mHead + mCount) % kCapacity)] = change;
    ++mCount;
    return true;
  }

  bool Pop(Change& change)
  {
    std::lock_guard<std::mutex> lock(mMutex);
    if (mCount == 0) return false;
    change = mRing[static_cast<size_t>(mHead)];
    mHead = (mHead + 1) % kCapacity;
    --mCount;
    return true;
  }

  int Size() const
  {
    std::lock_guard<std::mutex> lock(mMutex);
    return mCount;
  }

private:
  mutable std::mutex mMutex;
  std::array<Change, kCapacity> mRing{};
  int mHead = 0;
  int mCount = 0;
};
} // namespace iplug
