#pragma once
// The editor's renderer: draws into an RGBA frame in memory at (draw scale x screen scale) pixels per
// point. It knows bitmap frames with an opacity, filled triangles, filled and outlined rounded
// rectangles and text in a registered TrueType face, and can write the frame as PNG.
// Main thread only; drawing allocates only when a frame is first resampled or a glyph first rendered.
#include "IBitmap.h"
#include "IGraphicsStructs.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace iplug::igraphics
{

class ISoftRenderer
{
public:
  ISoftRenderer();
  ~ISoftRenderer();
  ISoftRenderer(const ISoftRenderer&) = delete;
  ISoftRenderer& operator=(const ISoftRenderer&) = delete;

  // Sets the frame size in points and the pixels per point; the frame is cleared.
  void SetSize(float widthPoints, float heightPoints, float pixelsPerPoint);
  int PixelWidth() const { return mWidth; }
  int PixelHeight() const { return mHeight; }
  float PixelsPerPoint() const { return mScale; }
  // Straight-alpha RGBA, row by row from the top.
  std::vector<uint8_t> GetRGBA() const;
  // Straight-alpha colour of one pixel (pixel coordinates).
  IColor GetPixel(int x, int y) const;

  void Clear(const IColor& color);
  // Opacity applied to everything drawn until it is set again (the bubble's fade).
  void SetGlobalAlpha(float alpha) { mGlobalAlpha = Clip(alpha, 0.f, 1.f); }

  // Draws the frame whose top-left pixel in the image is (srcX, srcY) and whose size is srcW x srcH
  // pixels into dest (points), resampled when the sizes differ, at the given opacity.
  void DrawBitmapFrame(const APIBitmap& bitmap, int frame, int srcX, int srcY, int srcW, int srcH,
                       const IRECT& dest, float blend);
  void FillTriangle(const IColor& color, float x1, float y1, float x2, float y2, float x3, float y3);
  void FillRoundRect(const IColor& color, const IRECT& rect, float radius);
  void DrawRoundRect(const IColor& color, const IRECT& rect, float radius, float thickness);

  // Registers a TrueType face under a name; false when the data is not a usable font.
  bool LoadFont(const std::string& name, std::vector<uint8_t> data);
  bool HasFont(const std::string& name) const { return mFonts.count(name) != 0; }
  // The text's box in points (width of the advance, height ascent to descent); 0 x 0 without the face.
  IRECT MeasureText(const IText& text, const std::string& str) const;
  // Draws the text aligned in the rectangle; nothing without the face.
  void DrawText(const IText& text, const std::string& str, const IRECT& rect);

  // False when the file cannot be written.
  bool WritePNG(const std::string& path) const;

private:
  struct Font;
  struct Glyph;
  void BlendPixel(int x, int y, const IColor& c, float coverage);
  void FillCoverage(const IColor& color, const IRECT& rect, float radius, float inset);
  const Glyph& GetGlyph(Font& font, int codepoint, float pixelHeight);

  std::vector<uint8_t> mPixels; // premultiplied RGBA
  int mWidth = 0, mHeight = 0;
  float mScale = 1.f;
  float mGlobalAlpha = 1.f;
  std::map<std::string, std::unique_ptr<Font>> mFonts;
};

} // namespace iplug::igraphics
