/*
 * Passes each shape, text and bitmap frame of the editor to one software renderer owned by the
 * object, and turns image files into shared pixel data. Loading chooses a file by screen scale,
 * decodes it to RGBA and puts it in the bitmap cache for later loads. The renderer does not follow
 * the editor by itself: OnSizeChanged must hand it the size in points and the total scale, and
 * BeginFrame resets its alpha and background before a frame's drawing.
 */
#include "IGraphicsNanoVG.h"

#include "IGraphicsResources.h"

#include <stb_image.h>

#include <cctype>
#include <cmath>
#include <cstring>

namespace iplug::igraphics
{

namespace
{
bool HasImageExtension(const std::string& name)
{
  const size_t dot = name.find_last_of('.');
  if (dot == std::string::npos) return false;
  std::string ext = name.substr(dot + 1);
  // The cast matters because tolower is undefined for negative values, which a plain char gives
  // for non-ASCII bytes.
  for (auto& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
  return ext == "png" || ext == "jpg" || ext == "jpeg";
}
} // namespace

IGraphicsNanoVG::IGraphicsNanoVG(IGEditorDelegate& dlg, int w, int h, int fps, float scale)
    : IGraphics(dlg, w, h, fps, scale)
{
  // The base constructor cannot reach this override, so the renderer gets its first size here.
  OnSizeChanged();
}

IGraphicsNanoVG::~IGraphicsNanoVG() = default;

IBitmap IGraphicsNanoVG::LoadBitmap(const char* fileName, int nStates, bool framesAreHorizontal,
                                    int targetScale)
{
  const std::string name = fileName ? fileName : "";
  if (name.empty() || !HasImageExtension(name)) return IBitmap();
  // Smallest whole number not below the screen scale.
  const int target = targetScale > 0 ? targetScale : int(std::ceil(double(mScreenScale) - 1e-6));
  // A screen scale of 1.5 gives target 2, so the order is 2, 3, 1 and a larger image is preferred
  // to a smaller one.
  for (int scale : ScaleSearchOrder(target))
  {
    const std::string path = LocateResource(ScaledResourceName(name, scale).c_str());
    if (path.empty()) continue;
    const std::string key = path + "|" + std::to_string(scale);
    std::shared_ptr<const APIBitmap> api = FindCachedBitmap(key);
    if (!api)
    {
      int w = 0, h = 0, channels = 0;
      stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
      if (!data || w <= 0 || h <= 0)
      {
        if (data) stbi_image_free(data);
        // Only a missing file moves the search to the next scale; one that is found but cannot be
        // decoded ends it with an empty bitmap.
        return IBitmap();
      }
      std::vector<uint8_t> rgba(data, data + size_t(w) * size_t(h) * 4);
      stbi_image_free(data);
      api = std::make_shared<const APIBitmap>(std::move(rgba), w, h, scale);
      CacheBitmap(key, api);
    }
    return IBitmap(api, nStates < 1 ? 1 : nStates, framesAreHorizontal, name);
  }
  return IBitmap();
}

void IGraphicsNanoVG::OnSizeChanged()
{
  mRenderer.SetSize(float(mWidth), float(mHeight), GetTotalScale());
}

void IGraphicsNanoVG::BeginFrame()
{
  mRenderer.SetGlobalAlpha(1.f);
  // An opaque background over the whole editor overwrites every pixel: no need to clear first.
  const IControl* bg = GetBackgroundControl();
  const auto* bitmapBase = dynamic_cast<const IBitmapBase*>(bg);
  const APIBitmap* api = bitmapBase ? bitmapBase->GetBitmap().GetAPIBitmap() : nullptr;
  // With no background, or one that is not a bitmap, api is null and the test stops before bg is
  // used. A 598 point wide image centred in a 600 point editor starts at 1, fails the comparison
  // and gets the clear.
  const bool covered = api && api->IsOpaque() && !bg->IsHidden() && bg->GetBlend() >= 1.f &&
                       bg->GetRECT().GetCentredInside(float(bitmapBase->GetBitmap().FW()),
                                                      float(bitmapBase->GetBitmap().FH())) == GetBounds() &&
                       bitmapBase->GetBitmap().N() == 1;
  if (!covered) mRenderer.Clear(COLOR_BLACK);
}

bool IGraphicsNanoVG::LoadFontData(const char* fontID, std::vector<uint8_t> data)
{
  return mRenderer.LoadFont(fontID, std::move(data));
}

void IGraphicsNanoVG::DrawBitmap(const IBitmap& bitmap, const IRECT& dest, int frame, float blend)
{
  const APIBitmap* api = bitmap.GetAPIBitmap();
  if (!api || bitmap.N() < 1) return;
  const int n = bitmap.N();
  // Frames count from 1 here and from 0 in the renderer. In a vertical strip 640 pixels high with
  // 5 frames, each is 128 high and frame 3 starts at 256.
  frame = Clip(frame, 1, n);
  int srcX = 0, srcY = 0, srcW = api->PixelWidth(), srcH = api->PixelHeight();
  if (bitmap.GetFramesAreHorizontal())
  {
    srcW /= n;
    srcX = (frame - 1) * srcW;
  }
  else
  {
    srcH /= n;
    srcY = (frame - 1) * srcH;
  }
  mRenderer.DrawBitmapFrame(*api, frame - 1, srcX, srcY, srcW, srcH, dest, blend);
}

void IGraphicsNanoVG::FillTriangle(const IColor& color, float x1, float y1, float x2, float y2, float x3,
                                   float y3)
{
  mRenderer.FillTriangle(color, x1, y1, x2, y2, x3, y3);
}

void IGraphicsNanoVG::FillRoundRect(const IColor& color, const IRECT& rect, float radius)
{
  mRenderer.FillRoundRect(color, rect, radius);
}

void IGraphicsNanoVG::DrawRoundRect(const IColor& color, const IRECT& rect, float radius, float thickness)
{
  mRenderer.DrawRoundRect(color, rect, radius, thickness);
}

void IGraphicsNanoVG::DrawText(const IText& text, const char* str, const IRECT& rect)
{
  mRenderer.DrawText(text, str ? str : "", rect);
}

IRECT IGraphicsNanoVG::MeasureText(const IText& text, const char* str) const
{
  return mRenderer.MeasureText(text, str ? str : "");
}

} // namespace iplug::igraphics
