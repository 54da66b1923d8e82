#pragma once
// The kit's bitmap controls (background, switch, fader) and the corner handle. Main thread only.
#include "IControl.h"

namespace iplug::igraphics
{

// A bitmap showing the frame chosen by its value; the background is one without a parameter.
class IBitmapControl : public IControl, public IBitmapBase
{
public:
  IBitmapControl(float x, float y, const IBitmap& bitmap, int paramIdx = kNoParameter);
  void Draw(IGraphics& g) override { DrawBitmap(g, *this); }
  void OnRescale() override;
};

// A press steps the value by 1 / (N - 1) and wraps to 0 past the top; a double-click is a press.
class ISwitchControlBase : public IControl
{
public:
  ISwitchControlBase(const IRECT& bounds, int paramIdx = kNoParameter, IActionFunction actionFunc = nullptr,
                     int numStates = 2);
  void OnMouseDown(float x, float y, const IMouseMod& mod) override;

protected:
  int mNumStates;
};

class IBSwitchControl : public ISwitchControlBase, public IBitmapBase
{
public:
  IBSwitchControl(float x, float y, const IBitmap& bitmap, int paramIdx = kNoParameter);
  void Draw(IGraphics& g) override { DrawBitmap(g, *this); }
  void OnRescale() override;
};

// Drag: remembered value + dX / width / gearing (gearing ten times larger with Shift or Control),
// clamped, so travel beyond either end is not remembered. Wheel: 0.01 (0.001) per unit.
class IKnobControlBase : public IControl
{
public:
  IKnobControlBase(const IRECT& bounds, int paramIdx = kNoParameter,
                   EDirection direction = EDirection::Vertical, double gearing = 1.0);
  void OnMouseDown(float x, float y, const IMouseMod& mod) override;
  void OnMouseUp(float x, float y, const IMouseMod& mod) override;
  void OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod) override;
  void OnMouseWheel(float x, float y, const IMouseMod& mod, float d) override;
  // The rectangle whose width (height when vertical) one full sweep takes: the control's own.
  virtual IRECT GetKnobDragBounds() const { return mRECT; }
  EDirection GetDirection() const { return mDirection; }
  double GetGearing() const { return mGearing; }

protected:
  EDirection mDirection;
  double mGearing;
  double mMouseDragValue = 0.0;
};

class IBKnobControl : public IKnobControlBase, public IBitmapBase
{
public:
  IBKnobControl(float x, float y, const IBitmap& bitmap, int paramIdx = kNoParameter,
                EDirection direction = EDirection::Vertical, double gearing = 1.0);
  void Draw(IGraphics& g) override { DrawBitmap(g, *this); }
  void OnRescale() override;
};

// The handle in the bottom-right corner: a square of `size` window points whose drag changes the
// draw scale and whose double-click goes back to the bounds remembered at attachment at scale 1.
class ICornerResizerControl : public IControl
{
public:
  ICornerResizerControl(const IRECT& graphicsBounds, float size, const IColor& color = COLOR_TRANSLUCENT,
                        const IColor& mouseOverColor = COLOR_BLACK, const IColor& dragColor = COLOR_BLACK);
  void Draw(IGraphics& g) override;
  void OnRescale() override;
  void OnMouseDown(float x, float y, const IMouseMod& mod) override;
  void OnMouseUp(float x, float y, const IMouseMod& mod) override;
  void OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod) override;
  void OnMouseDblClick(float x, float y, const IMouseMod& mod) override;
  void OnMouseOver(float x, float y, const IMouseMod& mod) override;
  void OnMouseOut() override;
  const IColor& GetCurrentColor() const;
  bool IsDragging() const { return mDragging; }
  const IRECT& GetInitialBounds() const { return mInitialGraphicsBounds; }

private:
  float mSize;
  IRECT mInitialGraphicsBounds;
  IColor mColor, mMouseOverColor, mDragColor;
  ECursor mPrevCursor = ECursor::ARROW;
  bool mDragging = false;
};

} // namespace iplug::igraphics
