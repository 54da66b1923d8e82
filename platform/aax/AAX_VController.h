#pragma once
// What the host offers an effect instance: its controller (rate, stems, latency) and its
// automation delegate (gesture touch, value request, release). Both are implemented by a host.
#include "AAX_Errors.h"
#include <cstdint>

using AAX_EStemFormat = uint32_t;

class AAX_VController
{
public:
  virtual ~AAX_VController() = default;
  // Host thread, during initialisation.
  virtual AAX_Result GetSampleRate(double* outRate) const = 0;
  virtual AAX_Result GetInputStemFormat(AAX_EStemFormat* outFormat) const = 0;
  virtual AAX_Result GetOutputStemFormat(AAX_EStemFormat* outFormat) const = 0;
  // Render thread: must neither lock nor allocate.
  virtual AAX_Result SetSignalLatency(int32_t samples) = 0;
};

class AAX_IAutomationDelegate
{
public:
  virtual ~AAX_IAutomationDelegate() = default;
  // Main thread (editor gestures) or host thread (restore announcements).
  virtual AAX_Result PostTouchRequest(const char* paramID) = 0;
  // The host may answer a value request by calling SetParameterNormalizedValue back.
  virtual AAX_Result PostSetValueRequest(const char* paramID, double normalizedValue) = 0;
  virtual AAX_Result PostReleaseRequest(const char* paramID) = 0;
};

// The host's view around the editor. A press on a control bound to a parameter is offered to it
// first; AAX_SUCCESS means the host took the press and the control does not see it.
class AAX_IViewContainer
{
public:
  virtual ~AAX_IViewContainer() = default;
  virtual AAX_Result HandleParameterMouseDown(const char* paramID, uint32_t modifiers) = 0;
};
