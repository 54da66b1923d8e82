#pragma once
// The platform's graphics context: the one the editor's factory makes. It stores the bundle
// identifier for the resource look-up and opens the headless platform view. Main thread only.
#include "IGraphicsNanoVG.h"
#include "IGraphicsView.h"

#include <string>

namespace iplug::igraphics
{

class IGraphicsMac : public IGraphicsNanoVG
{
public:
  IGraphicsMac(IGEditorDelegate& dlg, int w, int h, int fps, float scale);
  ~IGraphicsMac() override;

  void SetBundleID(const char* bundleID) { mBundleID = bundleID ? bundleID : ""; }
  // The stored bundle identifier, or an empty text.
  const char* GetBundleID() const override { return mBundleID.c_str(); }

  // Creates the view and the renderer's frame, sets the screen scale from the main screen, runs
  // the delegate's layout and sends every parameter value to the new controls. Answers the view.
  void* OpenWindow(void* parent) override;
  void CloseWindow() override;

private:
  std::string mBundleID;
};

} // namespace iplug::igraphics
