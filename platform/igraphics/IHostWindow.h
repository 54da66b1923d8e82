#pragma once
// The host's window that an editor view is added to: a host that passes one as OpenWindow's
// parent gets the open view as an IHostedView and loses it when the editor closes. Both are
// reached through their objects alone, so a host that loaded the bundle drives the editor
// without linking any of it. Main thread only.
#include "IGraphicsStructs.h"

namespace iplug::igraphics
{
class IGraphics;

class IHostedView
{
public:
  // Mouse events in window points, as the platform view takes them.
  virtual void MouseDown(float x, float y, int clickCount, const IMouseMod& mod) = 0;
  virtual void MouseUp(float x, float y, const IMouseMod& mod) = 0;
  virtual void MouseDragged(float x, float y, const IMouseMod& mod) = 0;
  virtual void MouseMoved(float x, float y) = 0;
  virtual void ScrollWheel(float x, float y, float delta, const IMouseMod& mod) = 0;
  // Runs the main run loop's timers (frames, parameter updates, bubble fades) for ms.
  virtual void RunMainLoop(double ms) = 0;
  // Writes the last drawn frame as PNG; false when it cannot be written.
  virtual bool WritePNG(const char* path) const = 0;
  virtual float WindowWidth() const = 0;
  virtual float WindowHeight() const = 0;

protected:
  ~IHostedView() = default;
};

class IHostWindow
{
public:
  // The backing scale of the display the window is on, read when the view opens.
  virtual float GetBackingScale() const = 0;
  virtual void AddView(IHostedView* view) = 0;
  virtual void RemoveView(IHostedView* view) = 0;

protected:
  ~IHostWindow() = default;
};

// Called by the graphics context's OpenWindow once its view exists: a non-null parent is the
// host's window; the view takes its backing scale and is added to it.
void AttachToHostWindow(IGraphics& graphics, void* parent);
// Called by CloseWindow before the view goes: removes it from the host's window.
void DetachFromHostWindow(IGraphics& graphics);

} // namespace iplug::igraphics
