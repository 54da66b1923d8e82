/*
 * Keeps a manually driven clock and fires timer callbacks from Advance. A Timer and the loop's
 * list share one state object, so a tick can finish even after the state has left the list. mMutex
 * guards the list, the clock and the tick flags but is released around each callback, which may
 * therefore add or stop timers or advance again.
 */
#include "RunLoop.h"

#include <algorithm>
#include <cmath>

namespace iplug
{
struct RunLoop::TimerState
{
  double intervalMs = 0.0;
  double nextDueMs = 0.0;
  uint64_t order = 0;
  bool active = true;
  // True while the callback executes; it keeps a nested Advance from re-entering the same timer
  // and makes Remove wait.
  bool running = false;
  std::thread::id runningThread;
  std::function<void()> callback;
};

RunLoop& RunLoop::Main()
{
  static RunLoop sMain;
  return sMain;
}

RunLoop::Timer::Timer(RunLoop& loop, double intervalMs, std::function<void()> callback)
    : mLoop(loop), mState(std::make_shared<TimerState>())
{
  // A zero or invalid interval would tick forever within one Advance.
  mState->intervalMs = (std::isfinite(intervalMs) && intervalMs > 0.0) ? intervalMs : 1.0;
  mState->callback = std::move(callback);
  // Registered last, because another thread's Advance can pick the state up as soon as it is
  // listed.
  mLoop.Add(mState);
}

RunLoop::Timer::~Timer()
{
  Stop();
}

void RunLoop::Timer::Stop()
{
  mLoop.Remove(mState);
}

bool RunLoop::Timer::IsRunning() const
{
  std::lock_guard<std::mutex> lock(mLoop.mMutex);
  return mState->active;
}

double RunLoop::Timer::IntervalMs() const
{
  return mState->intervalMs;
}

void RunLoop::Add(const std::shared_ptr<TimerState>& state)
{
  std::lock_guard<std::mutex> lock(mMutex);
  state->nextDueMs = mNowMs + state->intervalMs;
  state->order = mNextOrder++;
  mTimers.push_back(state);
}

// Repeated calls are harmless, as when the destructor follows an explicit Stop: the erase then
// finds nothing.
void RunLoop::Remove(const std::shared_ptr<TimerState>& state)
{
  std::unique_lock<std::mutex> lock(mMutex);
  state->active = false;
  mTimers.erase(std::remove(mTimers.begin(), mTimers.end(), state), mTimers.end());
  // A tick running on another thread may still be using the owner's object: wait for its end.
  mTickEnded.wait(lock,
                  [&] { return !state->running || state->runningThread == std::this_thread::get_id(); });
}

void RunLoop::Advance(double ms)
{
  if (!std::isfinite(ms) || ms <= 0.0) return;
  std::lock_guard<std::recursive_mutex> advancing(mAdvanceMutex);
  std::unique_lock<std::mutex> lock(mMutex);
  const double target = mNowMs + ms;
  for (;;)
  {
    // The list is searched afresh for each tick, since the previous callback may have changed it.
    std::shared_ptr<TimerState> next;
    for (const auto& t : mTimers)
      if (t->active && !t->running && t->nextDueMs <= target &&
          (!next || t->nextDueMs < next->nextDueMs ||
           (t->nextDueMs == next->nextDueMs && t->order < next->order)))
        next = t;
    if (!next) break;
    mNowMs = std::max(mNowMs, next->nextDueMs);
    // Counted from the due time, not from the clock, so ticks do not drift: with a 10 ms interval,
    // Advance(25) from 0 ticks at 10 and 20, leaves 30 due and ends at 25.
    next->nextDueMs += next->intervalMs;
    next->running = true;
    next->runningThread = std::this_thread::get_id();
    lock.unlock();
    // The destructor retakes the lock and clears the flag even when the callback throws; otherwise
    // a waiting Remove would never wake.
    struct EndTick
    {
      RunLoop& loop;
      TimerState& state;
      std::unique_lock<std::mutex>& lock;
      ~EndTick()
      {
        lock.lock();
        state.running = false;
        loop.mTickEnded.notify_all();
      }
    } endTick{*this, *next, lock};
    next->callback();
  }
  // A nested Advance may already have moved the clock past this target, and time must not run
  // backwards.
  mNowMs = std::max(mNowMs, target);
}

double RunLoop::NowMs() const
{
  std::lock_guard<std::mutex> lock(mMutex);
  return mNowMs;
}

int RunLoop::NTimers() const
{
  std::lock_guard<std::mutex> lock(mMutex);
  return static_cast<int>(mTimers.size());
}
} // namespace iplug
