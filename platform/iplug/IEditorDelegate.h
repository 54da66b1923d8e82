#pragma once
// The kit's link between the plug-in's parameters and its editor: holds the parameter list and
// the hooks through which every parameter change is delivered.
#include "IParam.h"
#include "IPlugConstants.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace iplug
{
class IEditorDelegate
{
public:
  // Creates nParams uninitialised parameters. Allocates; construction only.
  explicit IEditorDelegate(int nParams);
  virtual ~IEditorDelegate();
  IEditorDelegate(const IEditorDelegate&) = delete;
  IEditorDelegate& operator=(const IEditorDelegate&) = delete;

  // Null when idx is negative or not below NParams(). Any thread.
  IParam* GetParam(int idx) { return IsParamIdx(idx) ? mParams[static_cast<size_t>(idx)].get() : nullptr; }
  const IParam* GetParam(int idx) const
  {
    return IsParamIdx(idx) ? mParams[static_cast<size_t>(idx)].get() : nullptr;
  }
  int NParams() const { return static_cast<int>(mParams.size()); }
  bool IsParamIdx(int idx) const { return idx >= 0 && idx < NParams(); }

  // The kit's entry for a change from the host, the editor or a state restore, after the value
  // was set; hands the index alone to the plug-in's hook. Thread of the change.
  virtual void OnParamChange(int paramIdx, EParamSource source, int sampleOffset = -1);
  // The plug-in's hook: runs right after a parameter's value was set.
  virtual void OnParamChange(int paramIdx) { (void)paramIdx; }
  // After the hook, for changes the editor side should hear of; does nothing in the kit.
  virtual void OnParamChangeUI(int paramIdx, EParamSource source = kUI)
  {
    (void)paramIdx;
    (void)source;
  }
  // Runs both hooks for every parameter in index order (after a state restore).
  virtual void OnParamReset(EParamSource source);
  // After a state restore: every parameter's normalised value to the editor.
  virtual void OnRestoreState();
  // After the editor's layout: every parameter's normalised value to its controls. Main thread.
  virtual void OnUIOpen();

  // A value for the editor's controls bound to paramIdx; nothing while no editor is open.
  virtual void SendParameterValueFromDelegate(int paramIdx, double value, bool normalized)
  {
    (void)paramIdx;
    (void)value;
    (void)normalized;
  }

  // Editor gestures towards the host. Main thread.
  virtual void BeginInformHostOfParamChangeFromUI(int paramIdx) { (void)paramIdx; }
  virtual void EndInformHostOfParamChangeFromUI(int paramIdx) { (void)paramIdx; }
  virtual void SendParameterValueFromUI(int paramIdx, double normalizedValue)
  {
    (void)paramIdx;
    (void)normalizedValue;
  }
  // Offers a press on a control bound to paramIdx to the host first; true when the host took
  // it, and the control then ignores the press. Main thread.
  virtual bool OfferParamMouseDownToHost(int paramIdx, uint32_t modifiers)
  {
    (void)paramIdx;
    (void)modifiers;
    return false;
  }

private:
  std::vector<std::unique_ptr<IParam>> mParams;
};
} // namespace iplug
