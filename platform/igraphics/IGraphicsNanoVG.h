#pragma once
// The graphics context's drawing side: decodes images with stb_image and draws through the
// software renderer at (draw scale x screen scale) pixels per point. Main thread only.
#include "IGraphics.h"
#include "ISoftRenderer.h"

namespace iplug::igraphics
{

class IGraphicsNanoVG : public IGraphics
{
public:
  IGraphicsNanoVG(IGEditorDelegate& dlg, int w, int h, int fps = 60, float scale = 1.f);
  ~IGraphicsNanoVG() override;

  IBitmap LoadBitmap(const char* fileName, int nStates = 1, bool framesAreHorizontal = false,
                     int targetScale = 0) override;

  void DrawBitmap(const IBitmap& bitmap, const IRECT& dest, int frame, float blend) override;
  void FillTriangle(const IColor& color, float x1, float y1, float x2, float y2, float x3, float y3) override;
  void FillRoundRect(const IColor& color, const IRECT& rect, float radius) override;
  void DrawRoundRect(const IColor& color, const IRECT& rect, float radius, float thickness = 1.f) override;
  void DrawText(const IText& text, const char* str, const IRECT& rect) override;
  IRECT MeasureText(const IText& text, const char* str) const override;
  void SetGlobalAlpha(float alpha) override { mRenderer.SetGlobalAlpha(alpha); }
  ISoftRenderer* GetRenderer() const override { return &mRenderer; }

protected:
  void OnSizeChanged() override;
  void BeginFrame() override;
  bool LoadFontData(const char* fontID, std::vector<uint8_t> data) override;

  mutable ISoftRenderer mRenderer;
};

} // namespace iplug::igraphics
