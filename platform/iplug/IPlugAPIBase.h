#pragma once
// The host-format-neutral plug-in API: informs the host of editor gestures, queues host changes
// for the editor and drains the queue into the controls every 20 ms on the main thread, and
// compares a held state with the current one.
#include "IPluginBase.h"
#include "ParamChangeQueue.h"
#include "RunLoop.h"

#include <memory>

namespace iplug
{
class IPlugAPIBase : public IPluginBase
{
public:
  static constexpr double kTimerIntervalMs = 20.0;

  // Starts the 20 ms parameter timer on the main run loop.
  explicit IPlugAPIBase(const Config& config);
  // Stops the timer (waiting for a running tick) before anything else goes.
  ~IPlugAPIBase() override;

  // Host-format hooks for automation touch, value request and release. Main thread.
  virtual void BeginInformHostOfParamChange(int paramIdx) { (void)paramIdx; }
  virtual void InformHostOfParamChange(int paramIdx, double normalizedValue)
  {
    (void)paramIdx;
    (void)normalizedValue;
  }
  virtual void EndInformHostOfParamChange(int paramIdx) { (void)paramIdx; }

  // Editor side. Main thread.
  void BeginInformHostOfParamChangeFromUI(int paramIdx) override;
  void EndInformHostOfParamChangeFromUI(int paramIdx) override;
  void SendParameterValueFromUI(int paramIdx, double normalizedValue) override;
  // Sets the parameter from the editor's normalised value, asks the host to take the value and
  // runs the change hook with the editor reason. A value that is not a number changes nothing.
  void SetParameterValue(int paramIdx, double normalizedValue);

  // Queues a host change for the editor (dropped when 512 are pending). Host thread; no allocation.
  void SendParameterValueFromAPI(int paramIdx, double value, bool normalized);
  int NPendingParamChanges() const { return mParamChanges.Size(); }

  // True only when the data equals a fresh SerializeState byte for byte. Host thread; allocates.
  virtual bool CompareState(const uint8_t* pData, int dataSize) const;

  // Stops the parameter timer, waiting for a tick running on another thread. Idempotent.
  void StopParamTimer();
  bool ParamTimerRunning() const { return mTimer && mTimer->IsRunning(); }

protected:
  // One tick: every pending change to the editor's controls.
  void OnParamTimer();

private:
  ParamChangeQueue mParamChanges;
  std::unique_ptr<RunLoop::Timer> mTimer;
};
} // namespace iplug
