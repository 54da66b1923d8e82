/*
 * Holds a control's values with their parameter links and carries changes both ways between them
 * and the delegate. SetDirty(true) sends linked values out and runs the action function, while
 * SetValueFromDelegate takes values in and only asks for a redraw, so an incoming change is not
 * echoed. The value accessors tolerate an index out of range. IBitmapBase picks the frame of a
 * bitmap that matches the control's first value.
 */
#include "IControl.h"

#include "IGEditorDelegate.h"
#include "IGraphics.h"

namespace iplug::igraphics
{

IControl::IControl(const IRECT& bounds, int paramIdx, IActionFunction actionFunc)
    : mRECT(bounds), mVals(1), mActionFunc(std::move(actionFunc))
{
  mVals[0].paramIdx = paramIdx;
}

void IControl::OnMouseDblClick(float x, float y, const IMouseMod&)
{
  PromptUserInput(GetValIdxForPos(x, y));
}

void IControl::OnMouseOver(float, float, const IMouseMod&)
{
  // Only the first move after entering marks the control dirty; further moves cost no redraw.
  if (!mMouseIsOver)
  {
    mMouseIsOver = true;
    SetDirty(false);
  }
}

void IControl::OnMouseOut()
{
  if (mMouseIsOver)
  {
    mMouseIsOver = false;
    SetDirty(false);
  }
}

void IControl::SetDirty(bool triggerAction, int valIdx)
{
  // Clamps all values before any is sent, whichever index was passed: a stored 1.2 reaches the
  // delegate as 1.0.
  for (auto& v : mVals) v.value = Clip(v.value, 0.0, 1.0);
  mDirty = true;
  if (!triggerAction) return;
  if (mDelegate)
    for (int i = 0; i < NVals(); ++i)
    {
      // kNoValIdx sends every linked value, another index just that one.
      if (valIdx != kNoValIdx && valIdx != i) continue;
      const Val& v = mVals[size_t(i)];
      if (v.paramIdx > kNoParameter) mDelegate->SendParameterValueFromUI(v.paramIdx, v.value);
    }
  // Runs once per call, after the delegate has the new values, and also for controls without a
  // delegate or a parameter.
  if (mActionFunc) mActionFunc(this);
}

void IControl::SetValueFromDelegate(double value, int valIdx)
{
  // A value arriving while the user holds the control is dropped, not kept for later, so it cannot
  // pull the control away from the drag.
  if (mGraphics && mGraphics->ControlIsCaptured(this)) return;
  if (valIdx < 0 || valIdx >= NVals()) return;
  if (mVals[size_t(valIdx)].value != value)
  {
    mVals[size_t(valIdx)].value = value;
    SetDirty(false);
  }
}

double IControl::GetValue(int valIdx) const
{
  return (valIdx >= 0 && valIdx < NVals()) ? mVals[size_t(valIdx)].value : 0.0;
}

void IControl::SetValue(double value, int valIdx)
{
  // Stores the value as given, without clamping or redraw; both happen in the next SetDirty.
  if (valIdx >= 0 && valIdx < NVals()) mVals[size_t(valIdx)].value = value;
}

int IControl::GetParamIdx(int valIdx) const
{
  return (valIdx >= 0 && valIdx < NVals()) ? mVals[size_t(valIdx)].paramIdx : kNoParameter;
}

void IControl::SetParamIdx(int paramIdx, int valIdx)
{
  if (valIdx >= 0 && valIdx < NVals()) mVals[size_t(valIdx)].paramIdx = paramIdx;
}

int IControl::LinkedToParam(int paramIdx) const
{
  // The first match wins if two values share a parameter.
  for (int i = 0; i < NVals(); ++i)
    if (mVals[size_t(i)].paramIdx == paramIdx) return i;
  return kNoValIdx;
}

const IParam* IControl::GetParam(int valIdx) const
{
  const int idx = GetParamIdx(valIdx);
  return (mDelegate && idx > kNoParameter) ? mDelegate->GetParam(idx) : nullptr;
}

int IControl::GetValIdxForPos(float, float) const
{
  // With several values the position alone does not tell which one is meant, so none is chosen
  // here.
  return NVals() == 1 ? 0 : kNoValIdx;
}

void IControl::PromptUserInput(int valIdx)
{
  // The disabled value entry stops the request before anything is looked at or opened.
  if (valIdx < 0 || GetParamIdx(valIdx) <= kNoParameter || mDisablePrompt) return;
  // Also ends the request when there is no delegate to look the parameter up in.
  if (!GetParam(valIdx)) return;
  // There is no text entry on this platform; the request only marks the control.
  ++mPromptCount;
  SetDirty(false);
}

void IControl::Hide(bool hide)
{
  mHide = hide;
  SetDirty(false);
}

void IControl::SetDisabled(bool disable)
{
  mDisabled = disable;
  mBlend = disable ? 0.25f : 1.f;
  SetDirty(false);
}

void IControl::Animate()
{
  if (mAnimationFunc) mAnimationFunc(this);
}

int IBitmapBase::FrameForValue(double value, int nFrames)
{
  if (nFrames < 2) return 1;
  // Adding 0.5 before truncation rounds to the nearest frame. With 5 frames, value 0.5 gives 2.5,
  // index 2 and frame 3; value 1 gives 4.5 and frame 5.
  const double pos = 0.5 + value * double(nFrames - 1);
  // Truncation as int does it; NaN and negative sums count as 0.
  int i = (pos >= 0.0 && pos < double(nFrames)) ? int(pos) : (pos >= double(nFrames) ? nFrames : 0);
  // Frames count from 1; the limit catches values above 1, whose index may already equal nFrames.
  return std::min(1 + i, nFrames);
}

void IBitmapBase::DrawBitmap(IGraphics& g, const IControl& control) const
{
  if (!mBitmap.IsValid() || mBitmap.N() < 1) return;
  const int frame = FrameForValue(control.GetValue(0), mBitmap.N());
  const IRECT dest = control.GetRECT().GetCentredInside(float(mBitmap.FW()), float(mBitmap.FH()));
  g.DrawBitmap(mBitmap, dest, frame, control.GetBlend());
}

void IBitmapBase::ReloadBitmap(IGraphics& g)
{
  // The old handle supplies name, frame count and orientation for the new load, so a bitmap
  // without a name is left as it is.
  if (mBitmap.GetResourceName().empty()) return;
  mBitmap = g.LoadBitmap(mBitmap.GetResourceName().c_str(), mBitmap.N(), mBitmap.GetFramesAreHorizontal(), 0);
}

} // namespace iplug::igraphics
