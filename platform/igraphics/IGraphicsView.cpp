/*
 * Converts window events to editor points and passes them to the graphics object, and drives that
 * object with two timers on the main run loop. Positions are divided by the draw scale on the way
 * in, while the last position stays in window points for working out drag distances. The graphics
 * object is held by reference and must outlive the view.
 */
#include "IGraphicsView.h"

#include "IGraphics.h"

#include <atomic>

namespace iplug::igraphics
{

namespace
{
std::atomic<float> sMainScreenScale{1.f};
}

void IGraphicsView::SetMainScreenScale(float scale)
{
  // Zero, negative, infinite and NaN values leave the stored scale as it was. Views already built
  // keep their own copy.
  if (scale > 0.f && std::isfinite(scale)) sMainScreenScale.store(scale);
}

float IGraphicsView::GetMainScreenScale()
{
  return sMainScreenScale.load();
}

IGraphicsView::IGraphicsView(IGraphics& graphics, void* parent)
    : mGraphics(graphics), mParent(parent), mBackingScale(GetMainScreenScale())
{
  // 60 frames a second gives about 16.7 ms; a rate of zero or less counts as 60, which also avoids
  // dividing by zero.
  const double intervalMs = 1000.0 / double(graphics.FPS() > 0 ? graphics.FPS() : 60);
  mFrameTimer = std::make_unique<RunLoop::Timer>(RunLoop::Main(), intervalMs,
                                                 [this]
                                                 {
                                                   if (mGraphics.OnFrameTick()) ++mFramesDrawn;
                                                 });
  mPendingTimer =
      std::make_unique<RunLoop::Timer>(RunLoop::Main(), 20.0, [this] { mGraphics.ApplyPendingUpdates(); });
}

IGraphicsView::~IGraphicsView()
{
  // Both callbacks capture this view, so the timers must not outlive it.
  mPendingTimer.reset();
  mFrameTimer.reset();
}

void IGraphicsView::SetBackingScale(float scale)
{
  // Written as a negated comparison so that NaN is refused too.
  if (!(scale > 0.f) || !std::isfinite(scale)) return;
  mBackingScale = scale;
  mGraphics.SetScreenScale(scale);
}

void IGraphicsView::MouseDown(float x, float y, int clickCount, const IMouseMod& mod)
{
  mLastX = x;
  mLastY = y;
  const float s = mGraphics.GetDrawScale();
  // A triple click arrives as press, double-click, press.
  if (clickCount % 2 == 0)
    mGraphics.OnMouseDblClick(x / s, y / s, mod);
  else
    mGraphics.OnMouseDown(x / s, y / s, mod);
}

void IGraphicsView::MouseUp(float x, float y, const IMouseMod& mod)
{
  mLastX = x;
  mLastY = y;
  const float s = mGraphics.GetDrawScale();
  mGraphics.OnMouseUp(x / s, y / s, mod);
}

void IGraphicsView::MouseDragged(float x, float y, const IMouseMod& mod)
{
  const float s = mGraphics.GetDrawScale();
  // Must come before the last position is overwritten. At draw scale 2, moving from 100 to 110
  // gives a change of 5 editor points.
  const float dX = (x - mLastX) / s, dY = (y - mLastY) / s;
  mLastX = x;
  mLastY = y;
  mGraphics.OnMouseDrag(x / s, y / s, dX, dY, mod);
}

void IGraphicsView::MouseMoved(float x, float y, const IMouseMod& mod)
{
  mLastX = x;
  mLastY = y;
  const float s = mGraphics.GetDrawScale();
  mGraphics.OnMouseOver(x / s, y / s, mod);
}

void IGraphicsView::MouseExited()
{
  mGraphics.OnMouseOut();
}

void IGraphicsView::ScrollWheel(float x, float y, float delta, const IMouseMod& mod)
{
  const float s = mGraphics.GetDrawScale();
  // Only the position is scaled; the wheel delta goes through unchanged.
  mGraphics.OnMouseWheel(x / s, y / s, mod, delta);
}

void IGraphicsView::RightMouseDown(float x, float y, const IMouseMod& mod)
{
  IMouseMod m = mod;
  // The button flags are forced whatever the caller passed, while Shift, Control and Alt are kept.
  m.R = true;
  m.L = false;
  const float s = mGraphics.GetDrawScale();
  mGraphics.OnMouseDown(x / s, y / s, m);
}

bool IGraphicsView::IsCursorHidden() const
{
  return mGraphics.IsCursorHidden();
}
ECursor IGraphicsView::GetCursor() const
{
  return mGraphics.GetMouseCursor();
}
float IGraphicsView::WindowWidth() const
{
  return mGraphics.WindowWidth();
}
float IGraphicsView::WindowHeight() const
{
  return mGraphics.WindowHeight();
}

} // namespace iplug::igraphics
