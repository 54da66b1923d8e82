#include "IGEditorDelegate.h"
#include "IGraphics.h"

#include <mutex>

// The editor-open parts of the delegate. The context is made, resized, laid out and deleted on the
// main thread only; a restore or host change arriving on another thread while the editor is open
// hands its work to the main thread. The lock keeps the context alive while another thread reads
// its size or hands it work; the main thread takes it only to publish or withdraw the context.
namespace iplug
{
using igraphics::IGraphics;

namespace
{
std::mutex& EditorLifetimeMutex()
{
  static std::mutex sMutex;
  return sMutex;
}
} // namespace

void* IGEditorDelegate::OpenWindow(void* pParent)
{
  IGraphics::SetMainThread();
  IGraphics* pGraphics = GetUI();
  if (!pGraphics)
  {
    pGraphics = CreateGraphics();
    if (!pGraphics) return nullptr;
    {
      std::lock_guard<std::mutex> lock(EditorLifetimeMutex());
      mGraphics.store(pGraphics, std::memory_order_release);
    }
    const int w = RememberedWidth(), h = RememberedHeight();
    const float s = RememberedScale();
    if (w != 0 && h != 0 && s != 0.0f) pGraphics->Resize(w, h, s, true);
  }
  // A second opening of an open editor must not lay it out twice.
  if (pGraphics->GetView()) return pGraphics->GetView();
  return pGraphics->OpenWindow(pParent);
}

void IGEditorDelegate::CloseWindow()
{
  IGraphics* pGraphics = GetUI();
  if (!pGraphics) return;
  SetRememberedEditorState(pGraphics->Width(), pGraphics->Height(), pGraphics->GetDrawScale());
  {
    std::lock_guard<std::mutex> lock(EditorLifetimeMutex());
    mGraphics.store(nullptr, std::memory_order_release);
  }
  pGraphics->CloseWindow();
  delete pGraphics;
}

void IGEditorDelegate::GetOpenEditorState(int& width, int& height, float& scale) const
{
  std::lock_guard<std::mutex> lock(EditorLifetimeMutex());
  if (IGraphics* pGraphics = GetUI())
    pGraphics->GetPublishedSize(width, height, scale);
  else
  {
    width = RememberedWidth();
    height = RememberedHeight();
    scale = RememberedScale();
  }
}

void IGEditorDelegate::ResizeOpenEditor(int width, int height, float scale)
{
  if (IGraphics::IsMainThread())
  {
    if (IGraphics* pGraphics = GetUI())
    {
      pGraphics->ApplyPendingUpdates();
      pGraphics->Resize(width, height, scale, true);
    }
    return;
  }
  std::lock_guard<std::mutex> lock(EditorLifetimeMutex());
  if (IGraphics* pGraphics = GetUI())
    pGraphics->PostToMainThread([pGraphics, width, height, scale]
                                { pGraphics->Resize(width, height, scale, true); });
}

void IGEditorDelegate::SendParameterValueFromDelegate(int paramIdx, double value, bool normalized)
{
  const IParam* pParam = GetParam(paramIdx);
  if (!pParam) return;
  const double v = normalized ? value : pParam->ToNormalized(value);
  auto apply = [paramIdx, v](IGraphics& g)
  {
    g.ForControlWithParam(paramIdx,
                          [v](igraphics::IControl& c, int valIdx) { c.SetValueFromDelegate(v, valIdx); });
  };

  if (IGraphics::IsMainThread())
  {
    if (IGraphics* pGraphics = GetUI())
    {
      // Work handed over earlier goes first, so values arrive in the order they were sent.
      pGraphics->ApplyPendingUpdates();
      apply(*pGraphics);
    }
    return;
  }
  std::lock_guard<std::mutex> lock(EditorLifetimeMutex());
  if (IGraphics* pGraphics = GetUI()) pGraphics->PostToMainThread([pGraphics, apply] { apply(*pGraphics); });
}
} // namespace iplug
