#pragma once
// Stand-in for the platform's main-thread run loop, with its own clock. Timers are registered
// with an interval and a callback; Advance moves the clock and runs every due tick in time order
// (equal times in registration order) on the calling thread, which is the main thread by
// definition. Tests and the host tool drive it; nothing advances it by itself.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace iplug
{
class RunLoop
{
public:
  struct TimerState;

  // A repeating timer. Its first tick is due one interval after it starts. Stop (also run by the
  // destructor) may be called from any thread: it waits for a tick that is running on another
  // thread, and from inside a tick it just prevents further ticks. Starting allocates.
  class Timer
  {
  public:
    Timer(RunLoop& loop, double intervalMs, std::function<void()> callback);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    void Stop();
    bool IsRunning() const;
    double IntervalMs() const;

  private:
    RunLoop& mLoop;
    std::shared_ptr<TimerState> mState;
  };

  RunLoop() = default;
  RunLoop(const RunLoop&) = delete;
  RunLoop& operator=(const RunLoop&) = delete;

  // The process's main-thread loop.
  static RunLoop& Main();

  // Moves the clock forward by ms (ignored unless finite and positive) and runs the due ticks.
  void Advance(double ms);
  double NowMs() const;
  int NTimers() const;

private:
  friend class Timer;
  void Add(const std::shared_ptr<TimerState>& state);
  void Remove(const std::shared_ptr<TimerState>& state);

  mutable std::mutex mMutex;
  std::condition_variable mTickEnded;
  std::recursive_mutex mAdvanceMutex; // one Advance at a time; a tick may advance again
  std::vector<std::shared_ptr<TimerState>> mTimers;
  double mNowMs = 0.0;
  uint64_t mNextOrder = 0;
};
} // namespace iplug
