/*
 * Draws an editor in software into one premultiplied RGBA frame and prepares the bitmaps drawn
 * into it. Bitmaps are premultiplied once, when built, and get a record per row of where their
 * visible pixels lie, which lets drawing copy or skip pixels instead of blending them. Triangles,
 * rounded rectangles and glyphs become a coverage per pixel and meet in BlendPixel, while bitmap
 * rows that need blending go through BlendRow. SetSize stores the scale that turns points into
 * pixels, so it comes before drawing. Reading the frame back divides the alpha out again.
 */
#include "ISoftRenderer.h"

#include <stb_image_resize.h>
#include <stb_image_write.h>
#include <stb_truetype.h>

#include <cstring>

namespace iplug::igraphics
{

namespace
{
// Finds, for each row, the half-open column range that holds its non-zero alphas. Alphas 0, 0, 90,
// 255, 0 give begin 2, end 4 and opaque false; a row with nothing visible ends as 0 to 0.
std::vector<APIBitmap::RowSpan> RowSpans(const uint8_t* px, int w, int h, size_t stride)
{
  std::vector<APIBitmap::RowSpan> rows(static_cast<size_t>(h));
  for (int y = 0; y < h; ++y)
  {
    const uint8_t* row = px + size_t(y) * stride;
    APIBitmap::RowSpan& r = rows[size_t(y)];
    r.opaque = true;
    r.begin = w;
    r.end = 0;
    for (int x = 0; x < w; ++x)
    {
      const uint8_t a = row[size_t(x) * 4 + 3];
      if (a != 255) r.opaque = false;
      if (a != 0)
      {
        r.begin = std::min(r.begin, x);
        r.end = x + 1;
      }
    }
    if (r.end <= r.begin) r.begin = r.end = 0;
  }
  return rows;
}

// x * a / 255 for bytes, rounded, without a division.
inline uint32_t Mul255(uint32_t x, uint32_t a)
{
  // Adding t / 256 before the last shift corrects the division by 256 to one by 255: for 255 *
  // 128, t is 32768 and (32768 + 128) >> 8 is 128.
  const uint32_t t = x * a + 128;
  return (t + (t >> 8)) >> 8;
}

// Every byte of a pixel times a / 255, rounded; two bytes at a time in 16-bit lanes.
inline uint32_t Scale4(uint32_t p, uint32_t a)
{
  // Each byte has a 16-bit lane to itself, and 255 * 255 + 128 = 65153 still fits, so no product
  // spills into its neighbour.
  uint32_t rb = (p & 0x00FF00FFu) * a + 0x00800080u;
  rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
  uint32_t ag = ((p >> 8) & 0x00FF00FFu) * a + 0x00800080u;
  // This pair was shifted down by 8 before the multiply, so its results already stand in the right
  // bytes and need only the mask.
  ag = (ag + ((ag >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
  return rb | ag;
}

// Source-over of a row of premultiplied pixels (every colour byte at most its alpha, so no byte
// can carry into the next) at opacity ia (0..255).
void BlendRow(uint8_t* d, const uint8_t* s, size_t n, uint32_t ia)
{
  for (size_t i = 0; i < n; ++i, s += 4, d += 4)
  {
    uint32_t sp, dp;
    std::memcpy(&sp, s, 4);
    // Alpha is scaled together with the colours, so the pixel stays premultiplied and the tests on
    // sa below see the effective opacity.
    if (ia != 255) sp = Scale4(sp, ia);
    // Alpha is the fourth byte in memory, which is the word's top byte in little-endian order; the
    // loop relies on that.
    const uint32_t sa = sp >> 24;
    if (sa == 0) continue;
    if (sa == 255)
    {
      std::memcpy(d, &sp, 4);
      continue;
    }
    std::memcpy(&dp, d, 4);
    dp = sp + Scale4(dp, 255 - sa);
    std::memcpy(d, &dp, 4);
  }
}

inline float Saturate(float x)
{
  return x < 0.f ? 0.f : (x > 1.f ? 1.f : x);
}

// Signed distance from (px, py) to a rounded box centred at (cx, cy) with half sizes (hx, hy).
inline float RoundBoxDistance(float px, float py, float cx, float cy, float hx, float hy, float r)
{
  // The box is shrunk by r, and r is taken off the distance to what remains, which rounds the
  // corners. With half sizes 10, r 4 and a point 12 to the right of the centre, qx is 6 and qy is
  // -6, so the result is 6 + 0 - 4 = 2, outside.
  const float qx = std::fabs(px - cx) - (hx - r);
  const float qy = std::fabs(py - cy) - (hy - r);
  const float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - r;
}
} // namespace

// Takes straight-alpha pixels and premultiplies them in place. The vector must hold pixelWidth *
// pixelHeight * 4 bytes, because RowSpans reads that many. A scale below 1 is stored as 1.
APIBitmap::APIBitmap(std::vector<uint8_t> rgba, int pixelWidth, int pixelHeight, int scale)
    : mPixels(std::move(rgba)), mWidth(pixelWidth), mHeight(pixelHeight), mScale(scale < 1 ? 1 : scale)
{
  for (size_t i = 0; i + 3 < mPixels.size(); i += 4)
  {
    const uint32_t a = mPixels[i + 3];
    if (a == 255) continue;
    mPixels[i] = uint8_t(Mul255(mPixels[i], a));
    mPixels[i + 1] = uint8_t(Mul255(mPixels[i + 1], a));
    mPixels[i + 2] = uint8_t(Mul255(mPixels[i + 2], a));
  }
  mRowSpans = RowSpans(mPixels.data(), mWidth, mHeight, size_t(mWidth) * 4);
  for (const auto& r : mRowSpans) mOpaque = mOpaque && r.opaque;
}

// Keeps one resampled copy per frame number and makes it again only when the destination size
// changes. The source rectangle is not compared, so a frame number must always come with the same
// one. The returned pixels and spans belong to this cache; rely on them only until the next call.
const uint8_t* APIBitmap::ScaledFrame(int frame, int srcX, int srcY, int srcW, int srcH, int dstW, int dstH,
                                      const RowSpan** rowSpans) const
{
  if (frame < 0) frame = 0;
  if (size_t(frame) >= mScaled.size()) mScaled.resize(size_t(frame) + 1);
  Scaled& s = mScaled[size_t(frame)];
  if (s.w != dstW || s.h != dstH || s.pixels.empty())
  {
    s.w = dstW;
    s.h = dstH;
    s.pixels.assign(size_t(dstW) * size_t(dstH) * 4, 0);
    const uint8_t* src = mPixels.data() + (size_t(srcY) * size_t(mWidth) + size_t(srcX)) * 4;
    // The stride is the whole bitmap's but the width is the frame's, so the filter stops at the
    // frame's edges and neighbouring frames do not bleed in. Filtering premultiplied data also
    // keeps the colour of transparent pixels out of soft edges.
    stbir_resize_uint8(src, srcW, srcH, mWidth * 4, s.pixels.data(), dstW, dstH, dstW * 4, 4);
    // The filter may overshoot: keep every colour byte at most its alpha, as premultiplied data is.
    for (size_t i = 0; i + 3 < s.pixels.size(); i += 4)
      for (size_t c = 0; c < 3; ++c) s.pixels[i + c] = std::min(s.pixels[i + c], s.pixels[i + 3]);
    s.rowSpans = RowSpans(s.pixels.data(), dstW, dstH, size_t(dstW) * 4);
  }
  *rowSpans = s.rowSpans.data();
  return s.pixels.data();
}

struct ISoftRenderer::Glyph
{
  // The offsets lead from the pen position on the baseline to the bitmap's top-left pixel. A glyph
  // without a shape, such as a space, has an empty coverage.
  int w = 0, h = 0, xoff = 0, yoff = 0;
  std::vector<uint8_t> coverage;
};

struct ISoftRenderer::Font
{
  // info points into these bytes, so they must stay unchanged for as long as the Font is used.
  std::vector<uint8_t> data;
  stbtt_fontinfo info{};
  int ascent = 0, descent = 0, lineGap = 0;
  std::map<std::pair<int, int>, Glyph> glyphs; // (codepoint, pixel height in 1/64)
};

ISoftRenderer::ISoftRenderer() = default;
ISoftRenderer::~ISoftRenderer() = default;

void ISoftRenderer::SetSize(float widthPoints, float heightPoints, float pixelsPerPoint)
{
  mScale = pixelsPerPoint > 0.f ? pixelsPerPoint : 1.f;
  // Sizes round to whole pixels: 100.3 points at 1.5 pixels per point is 150.45, so 150 columns.
  mWidth = std::max(0, int(std::lround(widthPoints * mScale)));
  mHeight = std::max(0, int(std::lround(heightPoints * mScale)));
  mPixels.assign(size_t(mWidth) * size_t(mHeight) * 4, 0);
}

std::vector<uint8_t> ISoftRenderer::GetRGBA() const
{
  std::vector<uint8_t> out(mPixels.size());
  for (size_t i = 0; i + 3 < mPixels.size(); i += 4)
  {
    const uint32_t a = mPixels[i + 3];
    out[i + 3] = uint8_t(a);
    // Half of a is added so that the division rounds: a stored 64 at alpha 128 gives (16320 + 64)
    // / 128 = 128. At alpha 0 the colour is lost, and black is returned.
    for (int c = 0; c < 3; ++c)
      out[i + size_t(c)] =
          a == 0 ? 0 : uint8_t(std::min<uint32_t>(255, (mPixels[i + size_t(c)] * 255u + a / 2) / a));
  }
  return out;
}

IColor ISoftRenderer::GetPixel(int x, int y) const
{
  if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) return COLOR_TRANSPARENT;
  const uint8_t* p = &mPixels[(size_t(y) * size_t(mWidth) + size_t(x)) * 4];
  const uint32_t a = p[3];
  auto un = [a](uint32_t v) { return a == 0 ? 0 : int(std::min<uint32_t>(255, (v * 255u + a / 2) / a)); };
  // IColor takes alpha first, while the frame stores it last.
  return IColor(int(a), un(p[0]), un(p[1]), un(p[2]));
}

// Overwrites the frame instead of blending, so the global alpha has no effect here. The colour is
// premultiplied to match the frame's pixels.
void ISoftRenderer::Clear(const IColor& c)
{
  const uint8_t px[4] = {uint8_t(Mul255(uint32_t(c.R), uint32_t(c.A))),
                         uint8_t(Mul255(uint32_t(c.G), uint32_t(c.A))),
                         uint8_t(Mul255(uint32_t(c.B), uint32_t(c.A))), uint8_t(c.A)};
  uint32_t word;
  std::memcpy(&word, px, 4);
  const size_t n = mPixels.size() / 4;
  if (n == 0) return;
  // Fill the first row, then copy it, which the compiler turns into wide stores.
  const size_t rowWords = size_t(mWidth);
  for (size_t i = 0; i < rowWords; ++i) std::memcpy(&mPixels[i * 4], &word, 4);
  for (size_t r = 1; r < size_t(mHeight); ++r)
    std::memcpy(&mPixels[r * rowWords * 4], mPixels.data(), rowWords * 4);
}

void ISoftRenderer::DrawBitmapFrame(const APIBitmap& bitmap, int frame, int srcX, int srcY, int srcW,
                                    int srcH, const IRECT& dest, float blend)
{
  if (srcW <= 0 || srcH <= 0) return;
  // Both edges are rounded and the size is their difference, so rectangles that share an edge in
  // points also meet in pixels. At scale 1.5, a dest from 1 to 4 covers pixels 2 to 6, which is 4
  // columns although 3 * 1.5 is 4.5.
  const int x0 = int(std::lround(dest.L * mScale)), y0 = int(std::lround(dest.T * mScale));
  const int dw = int(std::lround(dest.R * mScale)) - x0, dh = int(std::lround(dest.B * mScale)) - y0;
  if (dw <= 0 || dh <= 0) return;

  const uint8_t* src;
  const APIBitmap::RowSpan* spans = nullptr;
  size_t srcStride;
  int spanX0 = 0; // the frame's first column in the coordinates of its spans
  if (dw == srcW && dh == srcH)
  {
    src = bitmap.Pixels() + (size_t(srcY) * size_t(bitmap.PixelWidth()) + size_t(srcX)) * 4;
    srcStride = size_t(bitmap.PixelWidth()) * 4;
    // Used as the start of an array: spans[y - y0] below steps through consecutive bitmap rows.
    // These spans describe whole bitmap rows, so a row counts as opaque only when the frames
    // beside this one are opaque there too.
    spans = &bitmap.GetRowSpan(srcY);
    spanX0 = srcX;
  }
  else
  {
    src = bitmap.ScaledFrame(frame, srcX, srcY, srcW, srcH, dw, dh, &spans);
    srcStride = size_t(dw) * 4;
  }

  // The bitmap's own opacity and the global one are combined into a single byte; a product under
  // about 0.002 rounds to 0 and draws nothing.
  const uint32_t ia = uint32_t(std::lround(Saturate(blend * mGlobalAlpha) * 255.f));
  if (ia == 0) return;
  const int cx0 = std::max(0, x0), cy0 = std::max(0, y0);
  const int cx1 = std::min(mWidth, x0 + dw), cy1 = std::min(mHeight, y0 + dh);
  for (int y = cy0; y < cy1; ++y)
  {
    const uint8_t* s = src + size_t(y - y0) * srcStride + size_t(cx0 - x0) * 4;
    uint8_t* d = &mPixels[(size_t(y) * size_t(mWidth) + size_t(cx0)) * 4];
    const APIBitmap::RowSpan& span = spans[y - y0];
    // A whole opaque row at full opacity (the background, most of every frame) is a copy.
    if (ia == 255 && span.opaque)
    {
      std::memcpy(d, s, size_t(cx1 - cx0) * 4);
      continue;
    }
    // Only the columns between the row's first and last visible pixel need blending.
    const int from = std::max(cx0, x0 + span.begin - spanX0), to = std::min(cx1, x0 + span.end - spanX0);
    // The span has been moved into frame coordinates: with x0 10, spanX0 64 and a span from 70 to
    // 90, columns 16 to 36 remain before clipping. The clip also cuts off a neighbouring frame's
    // part of the span.
    if (to <= from) continue;
    s += size_t(from - cx0) * 4;
    d += size_t(from - cx0) * 4;
    BlendRow(d, s, size_t(to - from), ia);
  }
}

// Blends a straight-alpha colour over one premultiplied pixel; positions outside the frame are
// ignored, so glyphs may run over its border. Coverage 0.5 of white with alpha 200 gives a = 100,
// and over opaque black that stores colour 100 and alpha 100 + 155 = 255.
void ISoftRenderer::BlendPixel(int x, int y, const IColor& c, float coverage)
{
  if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) return;
  const uint32_t a = uint32_t(std::lround(Saturate(coverage * mGlobalAlpha) * float(c.A)));
  if (a == 0) return;
  uint8_t* d = &mPixels[(size_t(y) * size_t(mWidth) + size_t(x)) * 4];
  const uint32_t inv = 255 - a;
  d[0] = uint8_t(Mul255(uint32_t(c.R), a) + Mul255(d[0], inv));
  d[1] = uint8_t(Mul255(uint32_t(c.G), a) + Mul255(d[1], inv));
  d[2] = uint8_t(Mul255(uint32_t(c.B), a) + Mul255(d[2], inv));
  d[3] = uint8_t(a + Mul255(d[3], inv));
}

void ISoftRenderer::FillTriangle(const IColor& color, float x1, float y1, float x2, float y2, float x3,
                                 float y3)
{
  const float px[3] = {x1 * mScale, x2 * mScale, x3 * mScale};
  const float py[3] = {y1 * mScale, y2 * mScale, y3 * mScale};
  // Orientation decides which side of each edge is inside.
  const float area = (px[1] - px[0]) * (py[2] - py[0]) - (py[1] - py[0]) * (px[2] - px[0]);
  // Corners on one line enclose nothing. Two equal corners also end here, which keeps the edge
  // length below from being a zero divisor.
  if (area == 0.f) return;
  const float sign = area > 0.f ? 1.f : -1.f;
  float nx[3], ny[3], nc[3];
  for (int i = 0; i < 3; ++i)
  {
    const int j = (i + 1) % 3;
    const float ex = px[j] - px[i], ey = py[j] - py[i];
    const float len = std::sqrt(ex * ex + ey * ey);
    // With the sign applied, the unit normals point inwards whichever way the corners run, so nx *
    // x + ny * y + nc is the distance from the edge in pixels, positive inside.
    nx[i] = -ey * sign / len;
    ny[i] = ex * sign / len;
    nc[i] = -(nx[i] * px[i] + ny[i] * py[i]);
  }
  const int xmin = std::max(0, int(std::floor(std::min({px[0], px[1], px[2]}))) - 1);
  const int xmax = std::min(mWidth - 1, int(std::ceil(std::max({px[0], px[1], px[2]}))) + 1);
  const int ymin = std::max(0, int(std::floor(std::min({py[0], py[1], py[2]}))) - 1);
  const int ymax = std::min(mHeight - 1, int(std::ceil(std::max({py[0], py[1], py[2]}))) + 1);
  for (int y = ymin; y <= ymax; ++y)
    for (int x = xmin; x <= xmax; ++x)
    {
      const float cx = float(x) + 0.5f, cy = float(y) + 0.5f;
      float d = 1e9f;
      for (int i = 0; i < 3; ++i) d = std::min(d, nx[i] * cx + ny[i] * cy + nc[i]);
      // The nearest edge decides: a pixel centre right on it gets 0.5, half a pixel inside gives 1
      // and half a pixel outside gives 0.
      const float cov = Saturate(d + 0.5f);
      if (cov > 0.f) BlendPixel(x, y, color, cov);
    }
}

// Serves both filled and outlined boxes: a positive halfStroke draws a band centred on the edge,
// otherwise the inside is filled. rect and radius are in points, but halfStroke is already in
// pixels.
void ISoftRenderer::FillCoverage(const IColor& color, const IRECT& rect, float radius, float halfStroke)
{
  const float l = rect.L * mScale, t = rect.T * mScale, r = rect.R * mScale, b = rect.B * mScale;
  const float cx = 0.5f * (l + r), cy = 0.5f * (t + b), hx = 0.5f * (r - l), hy = 0.5f * (b - t);
  // The radius is held to half the shorter side, so a box of 100 x 20 pixels asked for radius 50
  // gets round ends of radius 10.
  const float rad = std::min(radius * mScale, std::min(hx, hy));
  // The scanned area must reach past the edge by the stroke's outer half plus a pixel for the soft
  // border, or the outline would be cut off.
  const float grow = halfStroke > 0.f ? halfStroke + 1.f : 1.f;
  const int xmin = std::max(0, int(std::floor(l - grow))),
            xmax = std::min(mWidth - 1, int(std::ceil(r + grow)));
  const int ymin = std::max(0, int(std::floor(t - grow))),
            ymax = std::min(mHeight - 1, int(std::ceil(b + grow)));
  for (int y = ymin; y <= ymax; ++y)
    for (int x = xmin; x <= xmax; ++x)
    {
      const float d = RoundBoxDistance(float(x) + 0.5f, float(y) + 0.5f, cx, cy, hx, hy, rad);
      // For halfStroke 1, a centre on the edge is fully covered, one at distance 1 gets 0.5 and
      // one at 1.5 gets nothing.
      const float cov = halfStroke > 0.f ? Saturate(halfStroke + 0.5f - std::fabs(d)) : Saturate(0.5f - d);
      if (cov > 0.f) BlendPixel(x, y, color, cov);
    }
}

void ISoftRenderer::FillRoundRect(const IColor& color, const IRECT& rect, float radius)
{
  FillCoverage(color, rect, radius, 0.f);
}

void ISoftRenderer::DrawRoundRect(const IColor& color, const IRECT& rect, float radius, float thickness)
{
  FillCoverage(color, rect, radius, 0.5f * std::max(thickness, 0.f) * mScale);
}

bool ISoftRenderer::LoadFont(const std::string& name, std::vector<uint8_t> data)
{
  auto font = std::make_unique<Font>();
  font->data = std::move(data);
  if (font->data.empty()) return false;
  const int offset = stbtt_GetFontOffsetForIndex(font->data.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&font->info, font->data.data(), offset)) return false;
  stbtt_GetFontVMetrics(&font->info, &font->ascent, &font->descent, &font->lineGap);
  // Text scales divide by this height, so a face where it is not positive cannot be used.
  if (font->ascent - font->descent <= 0) return false;
  // Reached only after the checks pass, so a failed load leaves an earlier face of that name in
  // place. A successful one replaces it together with its cached glyphs.
  mFonts[name] = std::move(font);
  return true;
}

namespace
{
// Decodes one UTF-8 code point, moving i past it; malformed bytes come out as themselves.
int NextCodepoint(const std::string& s, size_t& i)
{
  const auto c = uint8_t(s[i++]);
  if (c < 0x80) return c;
  // n is the number of continuation bytes the lead byte announces, and it also sizes the mask for
  // the lead's own bits. For E2 82 AC, n is 2 and cp goes from 2 to 0x82 to 0x20AC.
  int n = (c >= 0xF0) ? 3 : (c >= 0xE0) ? 2 : (c >= 0xC0) ? 1 : 0;
  int cp = c & (0x3F >> n);
  // Stops early at the end of the string or at a byte that is no continuation, which is left for
  // the next call.
  for (; n > 0 && i < s.size() && (uint8_t(s[i]) & 0xC0) == 0x80; --n)
    cp = (cp << 6) | (uint8_t(s[i++]) & 0x3F);
  return cp;
}
} // namespace

IRECT ISoftRenderer::MeasureText(const IText& text, const std::string& str) const
{
  auto it = mFonts.find(text.mFont);
  if (it == mFonts.end()) return IRECT();
  const Font& f = *it->second;
  // Uses the size without mScale, so the result is in points. Kerning and advances are summed as
  // in DrawText, which relies on this width for alignment.
  const float scale = stbtt_ScaleForPixelHeight(&f.info, text.mSize);
  float width = 0.f;
  int prev = 0;
  for (size_t i = 0; i < str.size();)
  {
    const int cp = NextCodepoint(str, i);
    int advance = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&f.info, cp, &advance, &lsb);
    if (prev) width += float(stbtt_GetCodepointKernAdvance(&f.info, prev, cp)) * scale;
    width += float(advance) * scale;
    prev = cp;
  }
  return IRECT(0.f, 0.f, width, float(f.ascent - f.descent) * scale);
}

const ISoftRenderer::Glyph& ISoftRenderer::GetGlyph(Font& font, int codepoint, float pixelHeight)
{
  // Heights are keyed in steps of 1/64 pixel, so 13.5 becomes 864 and tiny differences in scale
  // share one rendered glyph.
  const auto key = std::make_pair(codepoint, int(std::lround(pixelHeight * 64.f)));
  auto it = font.glyphs.find(key);
  if (it != font.glyphs.end()) return it->second;
  Glyph g;
  const float scale = stbtt_ScaleForPixelHeight(&font.info, pixelHeight);
  int x0, y0, x1, y1;
  stbtt_GetCodepointBitmapBox(&font.info, codepoint, scale, scale, &x0, &y0, &x1, &y1);
  g.w = x1 - x0;
  g.h = y1 - y0;
  g.xoff = x0;
  g.yoff = y0;
  if (g.w > 0 && g.h > 0)
  {
    g.coverage.assign(size_t(g.w) * size_t(g.h), 0);
    stbtt_MakeCodepointBitmap(&font.info, g.coverage.data(), g.w, g.h, g.w, scale, scale, codepoint);
  }
  // Shapeless glyphs are stored too, so they are looked up in the font just once per height. A
  // std::map keeps references to its elements valid when others are added.
  return font.glyphs.emplace(key, std::move(g)).first->second;
}

void ISoftRenderer::DrawText(const IText& text, const std::string& str, const IRECT& rect)
{
  auto it = mFonts.find(text.mFont);
  if (it == mFonts.end() || str.empty()) return;
  Font& f = *it->second;
  const IRECT box = MeasureText(text, str);
  float x = rect.L;
  if (text.mAlign == EAlign::Center)
    x = rect.MW() - 0.5f * box.W();
  else if (text.mAlign == EAlign::Far)
    x = rect.R - box.W();
  float top = rect.T;
  if (text.mVAlign == EVAlign::Middle)
    top = rect.MH() - 0.5f * box.H();
  else if (text.mVAlign == EVAlign::Bottom)
    top = rect.B - box.H();

  const float pixelHeight = text.mSize * mScale;
  const float scale = stbtt_ScaleForPixelHeight(&f.info, pixelHeight);
  // The text's top edge is aligned in points; the baseline lies one scaled ascent below it, in
  // pixels.
  const float baseline = top * mScale + float(f.ascent) * scale;
  float pen = x * mScale;
  int prev = 0;
  for (size_t i = 0; i < str.size();)
  {
    const int cp = NextCodepoint(str, i);
    if (prev) pen += float(stbtt_GetCodepointKernAdvance(&f.info, prev, cp)) * scale;
    const Glyph& g = GetGlyph(f, cp, pixelHeight);
    // Only the glyph's position is rounded, while pen keeps its fraction, so rounding errors do
    // not add up along the line.
    const int gx = int(std::lround(pen)) + g.xoff, gy = int(std::lround(baseline)) + g.yoff;
    for (int yy = 0; yy < g.h; ++yy)
      for (int xx = 0; xx < g.w; ++xx)
      {
        const uint8_t cov = g.coverage[size_t(yy) * size_t(g.w) + size_t(xx)];
        if (cov) BlendPixel(gx + xx, gy + yy, text.mFGColor, float(cov) / 255.f);
      }
    int advance = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&f.info, cp, &advance, &lsb);
    pen += float(advance) * scale;
    prev = cp;
  }
}

bool ISoftRenderer::WritePNG(const std::string& path) const
{
  if (mWidth <= 0 || mHeight <= 0) return false;
  // PNG holds straight alpha, so the premultiplied frame is converted first.
  const std::vector<uint8_t> rgba = GetRGBA();
  return stbi_write_png(path.c_str(), mWidth, mHeight, 4, rgba.data(), mWidth * 4) != 0;
}

} // namespace iplug::igraphics
