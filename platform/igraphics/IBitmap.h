#pragma once
// Decoded images and the handle controls keep of them. An APIBitmap holds the pixels of one file as
// found for one scale; an IBitmap is a cheap copyable handle with the size in points, the frame count
// and the frame orientation. Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace iplug::igraphics
{

class APIBitmap
{
public:
  // Takes straight-alpha RGBA pixels and keeps them premultiplied, which is what the renderer blends.
  APIBitmap(std::vector<uint8_t> rgba, int pixelWidth, int pixelHeight, int scale);

  int PixelWidth() const { return mWidth; }
  int PixelHeight() const { return mHeight; }
  int Scale() const { return mScale; }
  const uint8_t* Pixels() const { return mPixels.data(); }
  // Per pixel row: the span holding every pixel that is not fully transparent, and whether the
  // whole row is opaque. Lets the renderer skip empty ends and copy opaque rows.
  struct RowSpan
  {
    int begin = 0, end = 0;
    bool opaque = false;
  };
  const RowSpan& GetRowSpan(int y) const { return mRowSpans[size_t(y)]; }
  bool IsOpaque() const { return mOpaque; }

  // A frame resampled to a pixel size other than its own, kept until another size is asked for, so
  // a frame at a steady draw scale is resampled once. May allocate.
  // rowSpans receives the frame's row spans.
  const uint8_t* ScaledFrame(int frame, int srcX, int srcY, int srcW, int srcH, int dstW, int dstH,
                             const RowSpan** rowSpans) const;

private:
  struct Scaled
  {
    int w = 0, h = 0;
    std::vector<uint8_t> pixels;
    std::vector<RowSpan> rowSpans;
  };

  std::vector<uint8_t> mPixels;
  std::vector<RowSpan> mRowSpans;
  int mWidth, mHeight, mScale;
  bool mOpaque = true;
  mutable std::vector<Scaled> mScaled; // one entry per frame index
};

class IBitmap
{
public:
  // The empty bitmap: no image; width, height and frame count 0.
  IBitmap() = default;
  IBitmap(std::shared_ptr<const APIBitmap> api, int nFrames, bool framesAreHorizontal, std::string name)
      : mAPIBitmap(std::move(api)), mN(nFrames), mFramesAreHorizontal(framesAreHorizontal),
        mName(std::move(name))
  {
    if (mAPIBitmap)
    {
      // Size in points: pixels divided by the scale the file was found for, truncated.
      mW = mAPIBitmap->PixelWidth() / mAPIBitmap->Scale();
      mH = mAPIBitmap->PixelHeight() / mAPIBitmap->Scale();
    }
    else
      mN = 0;
  }

  int W() const { return mW; }
  int H() const { return mH; }
  int N() const { return mN; }
  // One frame's size in whole points (integer division by the frame count; 0 for the empty bitmap).
  int FW() const { return (mFramesAreHorizontal && mN > 0) ? mW / mN : mW; }
  int FH() const { return (!mFramesAreHorizontal && mN > 0) ? mH / mN : mH; }
  bool GetFramesAreHorizontal() const { return mFramesAreHorizontal; }
  bool IsValid() const { return mAPIBitmap != nullptr; }
  const std::string& GetResourceName() const { return mName; }
  const APIBitmap* GetAPIBitmap() const { return mAPIBitmap.get(); }
  int GetDrawScale() const { return mAPIBitmap ? mAPIBitmap->Scale() : 1; }

private:
  std::shared_ptr<const APIBitmap> mAPIBitmap;
  int mW = 0, mH = 0, mN = 0;
  bool mFramesAreHorizontal = false;
  std::string mName;
};

} // namespace iplug::igraphics
