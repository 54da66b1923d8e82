#include "IGraphicsMac.h"

#include "IGEditorDelegate.h"
#include "IHostWindow.h"

namespace iplug::igraphics
{

IGraphicsMac::IGraphicsMac(IGEditorDelegate& dlg, int w, int h, int fps, float scale)
    : IGraphicsNanoVG(dlg, w, h, fps, scale)
{
}

IGraphicsMac::~IGraphicsMac()
{
  CloseWindow();
}

void* IGraphicsMac::OpenWindow(void* parent)
{
  SetMainThread();
  mView = std::make_unique<IGraphicsView>(*this, parent);
  AttachToHostWindow(*this, parent);
  OnSizeChanged();
  SetScreenScale(mView->GetBackingScale());
  mDelegate.LayoutUI(this);
  mDelegate.OnUIOpen();
  return mView.get();
}

void IGraphicsMac::CloseWindow()
{
  DetachFromHostWindow(*this);
  mView.reset();
  // A control held by the mouse gets no release any more: its gesture ends here, so the host
  // is not left with a parameter touched for good.
  ReleaseMouseCapture();
  mMouseOverControl = nullptr;
}

} // namespace iplug::igraphics
