#pragma once
// The headless platform view standing in for the editor's window view. It takes mouse events in
// window points (editor points x draw scale), turns presses into presses or double-clicks by their
// click count, records the cursor, and runs the frame timer on the main run loop.
// Main thread only.
#include "IGraphicsStructs.h"
#include "RunLoop.h"

#include <memory>

namespace iplug::igraphics
{
class IGraphics;

class IGraphicsView
{
public:
  IGraphicsView(IGraphics& graphics, void* parent);
  ~IGraphicsView();
  IGraphicsView(const IGraphicsView&) = delete;
  IGraphicsView& operator=(const IGraphicsView&) = delete;

  // The backing scale of the main screen, read when a window opens (1 unless set).
  static void SetMainScreenScale(float scale);
  static float GetMainScreenScale();
  // The window moved to a display of another backing scale.
  void SetBackingScale(float scale);
  float GetBackingScale() const { return mBackingScale; }

  // Left button: an odd click count is a press, an even one a double-click.
  void MouseDown(float x, float y, int clickCount, const IMouseMod& mod = IMouseMod(true));
  void MouseUp(float x, float y, const IMouseMod& mod = IMouseMod(true));
  // Movement with the button held; the change since the previous event goes with it.
  void MouseDragged(float x, float y, const IMouseMod& mod = IMouseMod(true));
  void MouseMoved(float x, float y, const IMouseMod& mod = IMouseMod());
  void MouseExited();
  void ScrollWheel(float x, float y, float delta, const IMouseMod& mod = IMouseMod());
  void RightMouseDown(float x, float y, const IMouseMod& mod = IMouseMod(false, true));

  bool IsCursorHidden() const;
  ECursor GetCursor() const;
  // The window's size in window points.
  float WindowWidth() const;
  float WindowHeight() const;
  void OnWindowResized() {}
  void* GetParent() const { return mParent; }
  // Frames drawn by the frame timer.
  int NFramesDrawn() const { return mFramesDrawn; }

private:
  IGraphics& mGraphics;
  void* mParent;
  float mBackingScale = 1.f;
  float mLastX = 0.f, mLastY = 0.f;
  int mFramesDrawn = 0;
  std::unique_ptr<RunLoop::Timer> mFrameTimer;
  std::unique_ptr<RunLoop::Timer> mPendingTimer; // 20 ms: work handed over from other threads
};

// The name the editor view has in this plug-in's build.
using IGraphicsView_vQuillmere_aax = IGraphicsView;

} // namespace iplug::igraphics
