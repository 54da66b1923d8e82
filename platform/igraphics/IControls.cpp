/*
 * Turns mouse input into normalised values for the bitmap switch and knob, and into resize
 * requests for the corner handle. Value handlers compute a number, store it with SetValue and then
 * call SetDirty(true), which clamps it and sends it to the bound parameter. The handle has no
 * parameter: its drags go to the graphics context, and the new size comes back through OnRescale.
 * A control needs its context set before its cursor, reload or resize steps have any effect.
 */
#include "IControls.h"

#include "IGraphics.h"

namespace iplug::igraphics
{

namespace
{
// One frame of the bitmap at (x, y); 0 x 0 for the empty bitmap.
IRECT FrameRect(float x, float y, const IBitmap& bitmap)
{
  return IRECT(x, y, x + float(bitmap.FW()), y + float(bitmap.FH()));
}
} // namespace

IBitmapControl::IBitmapControl(float x, float y, const IBitmap& bitmap, int paramIdx)
    : IControl(FrameRect(x, y, bitmap), paramIdx), IBitmapBase(bitmap)
{
}

void IBitmapControl::OnRescale()
{
  if (mGraphics) ReloadBitmap(*mGraphics);
}

ISwitchControlBase::ISwitchControlBase(const IRECT& bounds, int paramIdx, IActionFunction actionFunc,
                                       int numStates)
    : IControl(bounds, paramIdx, std::move(actionFunc)), mNumStates(numStates)
{
  // IGraphics::OnMouseDblClick then passes the second press to OnMouseDown, so two quick clicks
  // step twice.
  mDblAsSingleClick = true;
}

void ISwitchControlBase::OnMouseDown(float, float, const IMouseMod&)
{
  // With fewer than two states the step is 1, which avoids dividing by zero. Three states give
  // 0.5: 0, 0.5, 1, then 1.5 wraps to 0.
  const double step = mNumStates < 2 ? 1.0 : 1.0 / double(mNumStates - 1);
  double v = GetValue() + step;
  // The margin keeps a top value that rounding put just above 1 from wrapping early.
  if (v > 1.001) v = 0.0;
  SetValue(v);
  SetDirty(true);
}

IBSwitchControl::IBSwitchControl(float x, float y, const IBitmap& bitmap, int paramIdx)
    : ISwitchControlBase(FrameRect(x, y, bitmap), paramIdx, nullptr, bitmap.N()), IBitmapBase(bitmap)
{
}

void IBSwitchControl::OnRescale()
{
  if (mGraphics) ReloadBitmap(*mGraphics);
}

IKnobControlBase::IKnobControlBase(const IRECT& bounds, int paramIdx, EDirection direction, double gearing)
    : IControl(bounds, paramIdx), mDirection(direction), mGearing(gearing)
{
}

void IKnobControlBase::OnMouseDown(float, float, const IMouseMod&)
{
  // Drags add to this copy, so a press must come first to set the starting point.
  mMouseDragValue = GetValue();
  if (mGraphics) mGraphics->HideMouseCursor(true);
}

void IKnobControlBase::OnMouseUp(float, float, const IMouseMod&)
{
  if (mGraphics) mGraphics->HideMouseCursor(false);
  SetDirty(false);
}

void IKnobControlBase::OnMouseDrag(float, float, float dX, float dY, const IMouseMod& mod)
{
  const IRECT bounds = GetKnobDragBounds();
  const double range = mDirection == EDirection::Horizontal ? double(bounds.W()) : double(bounds.H());
  // A control without an image has no extent to drag across.
  if (!(range > 0.0) || mGearing == 0.0) return;
  const double gearing = (mod.S || mod.C) ? mGearing * 10.0 : mGearing;
  // Upward movement has a negative dY and must raise the value.
  const double delta = mDirection == EDirection::Horizontal ? double(dX) : -double(dY);
  // With a range of 200, a move of 10 adds 0.05 at gearing 1, or 0.005 with Shift or Control.
  mMouseDragValue = Clip(mMouseDragValue + delta / range / gearing, 0.0, 1.0);
  SetValue(mMouseDragValue);
  SetDirty(true);
}

void IKnobControlBase::OnMouseWheel(float, float, const IMouseMod& mod, float d)
{
  const double gearing = (mod.S || mod.C) ? 0.001 : 0.01;
  // The sum may leave 0..1, as 0.995 + 0.01 does; SetDirty clamps it before sending.
  SetValue(GetValue() + double(d) * gearing);
  SetDirty(true);
}

IBKnobControl::IBKnobControl(float x, float y, const IBitmap& bitmap, int paramIdx, EDirection direction,
                             double gearing)
    : IKnobControlBase(FrameRect(x, y, bitmap), paramIdx, direction, gearing), IBitmapBase(bitmap)
{
}

void IBKnobControl::OnRescale()
{
  if (mGraphics) ReloadBitmap(*mGraphics);
}

ICornerResizerControl::ICornerResizerControl(const IRECT& graphicsBounds, float size, const IColor& color,
                                             const IColor& mouseOverColor, const IColor& dragColor)
    : IControl(IRECT(graphicsBounds.R - size, graphicsBounds.B - size, graphicsBounds.R, graphicsBounds.B)),
      mSize(size), mInitialGraphicsBounds(graphicsBounds), mColor(color), mMouseOverColor(mouseOverColor),
      mDragColor(dragColor)
{
}

void ICornerResizerControl::OnRescale()
{
  if (!mGraphics) return;
  // Always `size` window points: size / s editor points.
  const float s = mGraphics->GetDrawScale();
  const float w = float(mGraphics->Width()), h = float(mGraphics->Height());
  // At size 20, scale 2 and width 600 the left edge is 590.
  mRECT = IRECT(w - mSize / s, h - mSize / s, w, h);
  SetDirty(false);
}

const IColor& ICornerResizerControl::GetCurrentColor() const
{
  // Dragging is tested first because the pointer is usually over the handle as well.
  if (mDragging) return mDragColor;
  if (mMouseIsOver) return mMouseOverColor;
  return mColor;
}

void ICornerResizerControl::Draw(IGraphics& g)
{
  g.FillTriangle(GetCurrentColor(), mRECT.L, mRECT.B, mRECT.R, mRECT.T, mRECT.R, mRECT.B);
}

void ICornerResizerControl::OnMouseDown(float, float, const IMouseMod&)
{
  mDragging = true;
  SetDirty(false);
}

void ICornerResizerControl::OnMouseUp(float, float, const IMouseMod&)
{
  mDragging = false;
  SetDirty(false);
}

void ICornerResizerControl::OnMouseDrag(float x, float y, float, float, const IMouseMod&)
{
  if (!mGraphics) return;
  // Back to window points with the scale the view divided by.
  const float s = mGraphics->GetDrawScale();
  // The scale changes during the drag, so only window points stay comparable with the stored press
  // position.
  mGraphics->OnDragResize(x * s, y * s);
}

void ICornerResizerControl::OnMouseDblClick(float, float, const IMouseMod&)
{
  // Resize still applies its limits to this size and scale.
  if (mGraphics)
    mGraphics->Resize(int(mInitialGraphicsBounds.W()), int(mInitialGraphicsBounds.H()), 1.f, true);
}

void ICornerResizerControl::OnMouseOver(float x, float y, const IMouseMod& mod)
{
  // Saving again on later moves would store the resize cursor as the one to restore.
  if (!mMouseIsOver && mGraphics) mPrevCursor = mGraphics->SetMouseCursor(ECursor::SIZENWSE);
  IControl::OnMouseOver(x, y, mod);
}

void ICornerResizerControl::OnMouseOut()
{
  if (mMouseIsOver && mGraphics) mGraphics->SetMouseCursor(mPrevCursor);
  IControl::OnMouseOut();
}

} // namespace iplug::igraphics
