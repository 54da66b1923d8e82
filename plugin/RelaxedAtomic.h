#pragma once
// A value written on one thread and read on another without waiting: every load and store is a
// single relaxed atomic operation, so the audio thread never blocks and a reader sees a whole
// value, old or new. No ordering between different values is implied.
#include <atomic>

template <class T> class RelaxedAtomic
{
public:
  static_assert(std::atomic<T>::is_always_lock_free);

  constexpr RelaxedAtomic(T value = T{}) noexcept : mValue(value) {}
  RelaxedAtomic(const RelaxedAtomic&) = delete;
  RelaxedAtomic& operator=(const RelaxedAtomic&) = delete;

  RelaxedAtomic& operator=(T value) noexcept
  {
    mValue.store(value, std::memory_order_relaxed);
    return *this;
  }
  operator T() const noexcept { return mValue.load(std::memory_order_relaxed); }
  T load() const noexcept { return mValue.load(std::memory_order_relaxed); }

private:
  std::atomic<T> mValue;
};
