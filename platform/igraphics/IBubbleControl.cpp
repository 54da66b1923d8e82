/*
 * Places a text box beside a calling control and runs its fade as a small state machine.
 * ShowBubble sets text, position and the starting phase; AnimateBubble then moves through fading
 * in, shown and fading out by comparing the clock with mPhaseStart and mNextCheck, and Draw uses
 * the opacity it left. The caller pointer is kept until the bubble is hidden, because the shown
 * phase asks whether that control is still captured.
 */
#include "IBubbleControl.h"

#include "IGraphics.h"

namespace iplug::igraphics
{

IBubbleControl::IBubbleControl(const IText& text, const IColor& fillColor, const IColor& strokeColor,
                               float roundness)
    : IControl(IRECT()), mText(text), mFillColor(fillColor), mStrokeColor(strokeColor), mRoundness(roundness)
{
  mIgnoreMouse = true;
  mHide = true;
  mDirty = false;
}

double IBubbleControl::Now() const
{
  return mGraphics ? mGraphics->GetTimeMs() : 0.0;
}

void IBubbleControl::ShowBubble(IControl* caller, float x, float y, const char* str, EDirection dir,
                                IRECT minimumContentBounds)
{
  if (!mHaveMaxBounds && mGraphics)
  {
    // Taken once, on the first call with graphics attached; later calls keep these limits.
    mMaxBounds = mGraphics->GetBounds();
    mHaveMaxBounds = true;
  }
  mCaller = caller;
  mStr = str ? str : "";

  IRECT content = mGraphics ? mGraphics->MeasureText(mText, mStr.c_str()) : IRECT();
  if (content.W() < minimumContentBounds.W()) content.R = content.L + minimumContentBounds.W();
  if (content.H() < minimumContentBounds.H()) content.B = content.T + minimumContentBounds.H();
  const float w = content.W() + 2.f * kHPad, h = content.H() + 2.f * kVPad;

  IRECT b;
  if (dir == EDirection::Vertical)
  {
    b = IRECT(x - 0.5f * w, y - h, x + 0.5f * w, y);
    // Above the top edge: below the control instead, its top on the control's bottom edge.
    if (b.T < mMaxBounds.T) b = b.GetTranslated(0.f, (caller ? caller->GetRECT().H() : 0.f) + h);
  }
  else
  {
    // Starts at x, centred on y. When the right end comes within 15 points of the limit, the box
    // moves to the caller's left side at the same height.
    b = IRECT(x, y - 0.5f * h, x + w, y + 0.5f * h);
    if (b.R > mMaxBounds.R - 15.f && caller)
      b = IRECT(caller->GetRECT().L - w, b.T, caller->GetRECT().L, b.B);
  }
  mRECT = b;
  mContentBounds = b.GetPadded(kHPad, kVPad, -kHPad, -kVPad);

  const double now = Now();
  // A bubble that is fading in or shown keeps its phase and timers, so a repeated call does not
  // restart the fade or extend the shown time.
  if (mPhase == EPhase::Hidden)
  {
    mPhase = EPhase::FadingIn;
    mPhaseStart = now;
    mOpacity = 0.f;
  }
  else if (mPhase == EPhase::FadingOut)
  {
    // Fade in again from the opacity reached.
    mPhase = EPhase::FadingIn;
    // At opacity 0.475, half of kOpacity, the start lies 100 ms in the past, so the next frame
    // continues from there without a jump.
    mPhaseStart = now - kFadeMs * double(mOpacity / kOpacity);
  }
  mHide = false;
  SetDirty(false);
}

void IBubbleControl::AnimateBubble(double now)
{
  // Loops so that a late frame can cross several phases, each starting when the previous one was
  // due to end. With a fade begun at 0 and a free caller, a first call at 1300 passes 200 and 1200
  // and ends at opacity 0.475, halfway through fading out.
  for (;;)
  {
    switch (mPhase)
    {
    case EPhase::Hidden:
      return;
    case EPhase::FadingIn:
      if (now >= mPhaseStart + kFadeMs)
      {
        mPhase = EPhase::Shown;
        mPhaseStart += kFadeMs;
        mNextCheck = mPhaseStart + kMinShownMs;
        mOpacity = kOpacity;
        continue;
      }
      mOpacity = float(double(kOpacity) * (now - mPhaseStart) / kFadeMs);
      return;
    case EPhase::Shown:
      while (now >= mNextCheck)
      {
        if (mGraphics && mGraphics->ControlIsCaptured(mCaller))
        {
          // A caller still held by the mouse postpones the end in 200 ms steps.
          mNextCheck += kRecheckMs;
          continue;
        }
        mPhase = EPhase::FadingOut;
        mPhaseStart = mNextCheck;
        // Leaves only the while loop; the phase test below then lets the outer loop handle
        // FadingOut with the same time.
        break;
      }
      if (mPhase == EPhase::Shown) return;
      continue;
    case EPhase::FadingOut:
      if (now >= mPhaseStart + kFadeMs)
      {
        mPhase = EPhase::Hidden;
        mOpacity = 0.f;
        mHide = true;
        mCaller = nullptr;
        SetDirty(false);
        return;
      }
      mOpacity = float(double(kOpacity) * (1.0 - (now - mPhaseStart) / kFadeMs));
      return;
    }
  }
}

void IBubbleControl::Draw(IGraphics& g)
{
  if (mPhase == EPhase::Hidden || mOpacity <= 0.f) return;
  g.SetGlobalAlpha(mOpacity);
  g.FillRoundRect(mFillColor, mRECT, mRoundness);
  g.DrawRoundRect(mStrokeColor, mRECT, mRoundness, 1.f);
  if (!mStr.empty()) g.DrawText(mText, mStr.c_str(), mContentBounds);
  // Restored because the global alpha would otherwise also apply to later drawing.
  g.SetGlobalAlpha(1.f);
}

} // namespace iplug::igraphics
