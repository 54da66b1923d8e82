#pragma once
// The value bubble: a rounded box with a text, placed beside the control that asked for it, which
// fades in, stays while needed and fades out. Lives apart from the control list, never takes the
// mouse. Main thread only; times come from the main run loop's clock.
#include "IControl.h"

namespace iplug::igraphics
{

class IBubbleControl : public IControl
{
public:
  static constexpr double kFadeMs = 200.0;
  static constexpr double kMinShownMs = 1000.0;
  static constexpr double kRecheckMs = 200.0;
  static constexpr float kOpacity = 0.95f;
  // Margins around the content box: 10 points on every side, 5 more on the left and the right.
  static constexpr float kVPad = 10.f;
  static constexpr float kHPad = 15.f;

  enum class EPhase
  {
    Hidden,
    FadingIn,
    Shown,
    FadingOut
  };

  explicit IBubbleControl(const IText& text = DEFAULT_TEXT, const IColor& fillColor = COLOR_WHITE,
                          const IColor& strokeColor = COLOR_BLACK, float roundness = 5.f);

  // Places the bubble for the caller and shows it; a call while visible replaces text and position.
  void ShowBubble(IControl* caller, float x, float y, const char* str, EDirection dir,
                  IRECT minimumContentBounds);
  // Advances the fade from the clock; run on every frame.
  void AnimateBubble(double nowMs);

  void Draw(IGraphics& g) override;
  bool IsDirty() const override { return mDirty || mPhase != EPhase::Hidden; }

  EPhase GetPhase() const { return mPhase; }
  float GetOpacity() const { return mOpacity; }
  const std::string& GetText() const { return mStr; }
  IControl* GetCaller() const { return mCaller; }
  const IRECT& GetContentBounds() const { return mContentBounds; }
  const IText& GetTextStyle() const { return mText; }

private:
  double Now() const;

  IText mText;
  IColor mFillColor, mStrokeColor;
  float mRoundness;
  std::string mStr;
  IControl* mCaller = nullptr;
  IRECT mMaxBounds;
  bool mHaveMaxBounds = false;
  IRECT mContentBounds;
  EPhase mPhase = EPhase::Hidden;
  float mOpacity = 0.f;
  double mPhaseStart = 0.0; // start of the current fade, or the moment it was fully shown
  double mNextCheck = 0.0;
};

} // namespace iplug::igraphics
