#pragma once
// The control base: a rectangle in editor points, one normalised value bound to a parameter (or
// none), flags, the action and animation callables and the mouse handlers the graphics context
// calls. Controls are made, changed and destroyed on the main thread only.
#include "IBitmap.h"
#include "IGraphicsStructs.h"

#include <string>
#include <vector>

namespace iplug
{
class IGEditorDelegate;
class IParam;
} // namespace iplug

namespace iplug::igraphics
{
class IGraphics;

class IControl
{
public:
  IControl(const IRECT& bounds, int paramIdx = kNoParameter, IActionFunction actionFunc = nullptr);
  virtual ~IControl() = default;
  IControl(const IControl&) = delete;
  IControl& operator=(const IControl&) = delete;

  virtual void Draw(IGraphics& g) = 0;

  // Mouse handlers; coordinates in editor points.
  virtual void OnMouseDown(float, float, const IMouseMod&) {}
  virtual void OnMouseUp(float, float, const IMouseMod&) {}
  virtual void OnMouseDrag(float, float, float, float, const IMouseMod&) {}
  // Asks for value entry of the value under the pointer, and does nothing else.
  virtual void OnMouseDblClick(float x, float y, const IMouseMod& mod);
  virtual void OnMouseWheel(float, float, const IMouseMod&, float) {}
  virtual void OnMouseOver(float x, float y, const IMouseMod& mod);
  virtual void OnMouseOut();
  // A right click asks for the control's context menu; every control's is empty.
  virtual void CreateContextMenu(std::vector<std::string>&) {}

  // Run by IGraphics::AttachControl in this order.
  virtual void OnInit() {}
  virtual void OnResize() {}
  virtual void OnRescale() {}
  virtual void OnAttached() {}

  // With true: clamps to 0..1, marks for redraw, sends each bound value to its parameter, then runs
  // the action function. With false: clamps and marks only.
  virtual void SetDirty(bool triggerAction = true, int valIdx = kNoValIdx);
  void SetClean() { mDirty = false; }
  // Marked, or animated (a control with an animation function redraws on every frame).
  virtual bool IsDirty() const { return mDirty || static_cast<bool>(mAnimationFunc); }

  // A value from the parameter side: ignored while the mouse holds the control; otherwise stored and
  // marked for redraw when it changed, without the action function.
  virtual void SetValueFromDelegate(double value, int valIdx = 0);

  double GetValue(int valIdx = 0) const;
  void SetValue(double value, int valIdx = 0);
  int NVals() const { return int(mVals.size()); }
  int GetParamIdx(int valIdx = 0) const;
  void SetParamIdx(int paramIdx, int valIdx = 0);
  // The value index bound to the parameter, or -1.
  int LinkedToParam(int paramIdx) const;
  // The bound parameter of the delegate, or null.
  const IParam* GetParam(int valIdx = 0) const;

  // 0 for a control with one value, -1 for any other.
  virtual int GetValIdxForPos(float x, float y) const;
  // Opens value entry for a bound value, unless entry is disabled (it is on every control here).
  void PromptUserInput(int valIdx);
  void DisablePrompt(bool disable) { mDisablePrompt = disable; }
  bool IsPromptDisabled() const { return mDisablePrompt; }
  // Counts the entry requests that reached the text entry; there is none, so always 0 here.
  int GetPromptCount() const { return mPromptCount; }

  const IRECT& GetRECT() const { return mRECT; }
  void SetRECT(const IRECT& r) { mRECT = r; }
  bool IsHidden() const { return mHide; }
  virtual void Hide(bool hide);
  bool GetIgnoreMouse() const { return mIgnoreMouse; }
  void SetIgnoreMouse(bool ignore) { mIgnoreMouse = ignore; }
  bool IsDisabled() const { return mDisabled; }
  // Disabled controls are drawn at 0.25 and skipped by the mouse; then marked for redraw.
  virtual void SetDisabled(bool disable);
  float GetBlend() const { return mBlend; }
  bool GetMouseIsOver() const { return mMouseIsOver; }
  // Switches take a second press of a double-click as a press.
  bool GetMouseDblAsSingleClick() const { return mDblAsSingleClick; }

  void SetActionFunction(IActionFunction f) { mActionFunc = std::move(f); }
  const IActionFunction& GetActionFunction() const { return mActionFunc; }
  void SetAnimation(IAnimationFunction f) { mAnimationFunc = std::move(f); }
  const IAnimationFunction& GetAnimationFunction() const { return mAnimationFunc; }
  // Runs the animation function with this control when one is set.
  void Animate();
  // Nothing of the editor times or ends an animation; kept so the callable slot has its operations.
  void StartAnimation(int) {}
  void OnEndAnimation() {}

  int GetTag() const { return mTag; }
  void SetTag(int tag) { mTag = tag; }
  const std::string& GetGroup() const { return mGroup; }
  void SetGroup(const char* group) { mGroup = group ? group : ""; }

  IGraphics* GetUI() const { return mGraphics; }
  IGEditorDelegate* GetDelegate() const { return mDelegate; }
  void SetGraphics(IGraphics* g) { mGraphics = g; }
  void SetDelegate(IGEditorDelegate& d) { mDelegate = &d; }

protected:
  struct Val
  {
    int paramIdx = kNoParameter;
    double value = 0.0;
  };

  IRECT mRECT;
  std::vector<Val> mVals;
  IGraphics* mGraphics = nullptr;
  IGEditorDelegate* mDelegate = nullptr;
  IActionFunction mActionFunc;
  IAnimationFunction mAnimationFunc;
  std::string mGroup;
  int mTag = kNoTag;
  float mBlend = 1.f;
  bool mDirty = true;
  bool mHide = false;
  bool mIgnoreMouse = false;
  bool mDisabled = false;
  bool mDisablePrompt = true;
  bool mMouseIsOver = false;
  bool mDblAsSingleClick = false;
  int mPromptCount = 0;
};

// Drawing of a bitmap's frame chosen by the value, shared by the bitmap controls.
class IBitmapBase
{
public:
  explicit IBitmapBase(const IBitmap& bitmap) : mBitmap(bitmap) {}
  virtual ~IBitmapBase() = default;

  // Frame shown for a value: 1 + int(0.5 + v (N - 1)), a negative sum counting as 0, at most N;
  // frame 1 with fewer than two frames.
  static int FrameForValue(double value, int nFrames);
  void DrawBitmap(IGraphics& g, const IControl& control) const;
  // Loads the image again, for a new screen scale.
  void ReloadBitmap(IGraphics& g);
  const IBitmap& GetBitmap() const { return mBitmap; }

protected:
  IBitmap mBitmap;
};

} // namespace iplug::igraphics
