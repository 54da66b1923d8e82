#include "editor/GraphicsFactory.h"

#include "IGEditorDelegate.h"
#include "IGraphicsMac.h"

#include <memory>

namespace
{
constexpr int kWidth = 507;
constexpr int kHeight = 540;
constexpr int kFPS = 60;
constexpr float kScale = 1.f;
// The folder in the user's Music folder whose Resources the skin look-up tries after the bundle.
constexpr const char* kSharedResourcesSubPath = "Quillmere";
} // namespace

iplug::igraphics::IGraphics* GraphicsFactory::operator()() const
{
  return MakeGraphics(delegate, kWidth, kHeight, kFPS, kScale);
}

iplug::igraphics::IGraphics* MakeGraphics(iplug::IGEditorDelegate& dlg, int w, int h, int fps, float scale)
{
  // Owned here until handed over, so a failure while naming the context releases it.
  auto pGraphics = std::make_unique<iplug::igraphics::IGraphicsMac>(dlg, w, h, fps, scale);
  pGraphics->SetBundleID(QUILLMERE_BUNDLE_ID);
  pGraphics->SetSharedResourcesSubPath(kSharedResourcesSubPath);
  return pGraphics.release();
}
