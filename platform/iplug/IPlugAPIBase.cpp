/*
 * Carries parameter changes both ways between editor and host. An editor change is applied at once
 * in SetParameterValue, which then informs the host and runs the hook. A host change is only
 * queued, and OnParamTimer later hands it to the controls.
 */
#include "IPlugAPIBase.h"

#include <cmath>
#include <cstring>

namespace iplug
{
IPlugAPIBase::IPlugAPIBase(const Config& config) : IPluginBase(config)
{
  // The callback captures this, so the timer must be stopped before the object goes.
  mTimer = std::make_unique<RunLoop::Timer>(RunLoop::Main(), kTimerIntervalMs, [this] { OnParamTimer(); });
}

IPlugAPIBase::~IPlugAPIBase()
{
  StopParamTimer();
}

void IPlugAPIBase::StopParamTimer()
{
  if (mTimer) mTimer->Stop();
}

void IPlugAPIBase::OnParamTimer()
{
  ParamChangeQueue::Change change;
  while (mParamChanges.Pop(change))
    SendParameterValueFromDelegate(change.paramIdx, change.value, change.normalized);
}

void IPlugAPIBase::BeginInformHostOfParamChangeFromUI(int paramIdx)
{
  BeginInformHostOfParamChange(paramIdx);
}

void IPlugAPIBase::EndInformHostOfParamChangeFromUI(int paramIdx)
{
  EndInformHostOfParamChange(paramIdx);
}

void IPlugAPIBase::SendParameterValueFromUI(int paramIdx, double normalizedValue)
{
  SetParameterValue(paramIdx, normalizedValue);
}

void IPlugAPIBase::SetParameterValue(int paramIdx, double normalizedValue)
{
  IParam* param = GetParam(paramIdx);
  if (!param || !param->SetNormalized(normalizedValue)) return;
  // Host and hook come after the store, and hear nothing when SetNormalized returns false.
  InformHostOfParamChange(paramIdx, param->GetNormalized());
  OnParamChange(paramIdx, kUI, -1);
}

void IPlugAPIBase::SendParameterValueFromAPI(int paramIdx, double value, bool normalized)
{
  mParamChanges.Push({paramIdx, value, normalized});
}

bool IPlugAPIBase::CompareState(const uint8_t* pData, int dataSize) const
{
  IByteChunk current;
  SerializeState(current);
  // Settles unequal lengths first, so memcmp never reads past either buffer.
  if (dataSize != current.Size()) return false;
  return dataSize == 0 ||
         (pData && std::memcmp(pData, current.GetData(), static_cast<size_t>(dataSize)) == 0);
}
} // namespace iplug
