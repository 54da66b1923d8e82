/*
 * Puts an open editor into the host's window and takes it out again by wrapping its graphics
 * context in an object the host can call. Mouse events pass through that wrapper to the context's
 * view, run-loop time goes to the shared main loop, and PNG requests go to the context's renderer.
 * A map keyed by context owns the wrappers, so a context must stay alive from attaching until it
 * is detached.
 */
#include "IHostWindow.h"

#include "IGraphics.h"
#include "IGraphicsView.h"
#include "ISoftRenderer.h"
#include "RunLoop.h"

#include <map>
#include <memory>

namespace iplug::igraphics
{
namespace
{
class HostedView final : public IHostedView
{
public:
  HostedView(IGraphics& graphics, IHostWindow& window) : mGraphics(graphics), mWindow(window) {}

  void MouseDown(float x, float y, int clickCount, const IMouseMod& mod) override
  {
    // The view is fetched for each event instead of being kept, so an event that arrives while the
    // context has no view is dropped.
    if (IGraphicsView* v = mGraphics.GetView()) v->MouseDown(x, y, clickCount, mod);
  }
  void MouseUp(float x, float y, const IMouseMod& mod) override
  {
    if (IGraphicsView* v = mGraphics.GetView()) v->MouseUp(x, y, mod);
  }
  void MouseDragged(float x, float y, const IMouseMod& mod) override
  {
    if (IGraphicsView* v = mGraphics.GetView()) v->MouseDragged(x, y, mod);
  }
  void MouseMoved(float x, float y) override
  {
    if (IGraphicsView* v = mGraphics.GetView()) v->MouseMoved(x, y);
  }
  void ScrollWheel(float x, float y, float delta, const IMouseMod& mod) override
  {
    if (IGraphicsView* v = mGraphics.GetView()) v->ScrollWheel(x, y, delta, mod);
  }
  void RunMainLoop(double ms) override { RunLoop::Main().Advance(ms); }
  bool WritePNG(const char* path) const override
  {
    const ISoftRenderer* r = mGraphics.GetRenderer();
    return r && path && r->WritePNG(path);
  }
  float WindowWidth() const override { return mGraphics.WindowWidth(); }
  float WindowHeight() const override { return mGraphics.WindowHeight(); }

  IHostWindow& Window() const { return mWindow; }

private:
  IGraphics& mGraphics;
  IHostWindow& mWindow;
};

// The hosted views of the open contexts; main thread only.
std::map<const IGraphics*, std::unique_ptr<HostedView>>& HostedViews()
{
  static std::map<const IGraphics*, std::unique_ptr<HostedView>> sViews;
  return sViews;
}
} // namespace

void AttachToHostWindow(IGraphics& graphics, void* parent)
{
  if (!parent || !graphics.GetView()) return;
  auto* window = static_cast<IHostWindow*>(parent);
  graphics.GetView()->SetBackingScale(window->GetBackingScale());
  auto view = std::make_unique<HostedView>(graphics, *window);
  window->AddView(view.get());
  HostedViews()[&graphics] = std::move(view);
}

void DetachFromHostWindow(IGraphics& graphics)
{
  auto& views = HostedViews();
  const auto it = views.find(&graphics);
  if (it == views.end()) return;
  // The host lets go of its raw pointer before the erase destroys the wrapper behind it.
  it->second->Window().RemoveView(it->second.get());
  views.erase(it);
}

} // namespace iplug::igraphics
