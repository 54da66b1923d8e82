// Draws the editor's skin with plain code and writes it as PNG files, each at 1x and @2x.
// Usage: quillmere_skin_generator FONT.ttf OUTPUT-DIRECTORY
//
// Everything is laid out in editor points; a canvas of scale s has s pixels per point. The control
// images must match the positions the editor's layout uses, so the sizes below are tied to it:
// band rows 45 points apart, E and S faders overlapping, switches at x 17 and 47.
#include <stb_image_write.h>
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
// Channels run from 0 to 1 and are not multiplied by alpha; Canvas::Blend does that multiplication
// when a colour reaches the pixels.
struct Colour
{
  float r = 0, g = 0, b = 0, a = 1;
};

// Takes the channels from 0xRRGGBB and divides by 255 with no gamma conversion, so Hex(0xf29438)
// gives r = 242/255, about 0.949. Mixing and blending later work directly on these values.
Colour Hex(uint32_t rgb, float a = 1.0f)
{
  return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, a};
}

// Gives x at t = 0 and y at t = 1, alpha included. t is not limited here, so the gradient painters
// clamp it before calling.
Colour Mix(const Colour& x, const Colour& y, float t)
{
  return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

Colour WithAlpha(Colour c, float a)
{
  c.a *= a;
  return c;
}

// Palette: one accent per fader family, so the two overlapping faders of a band never look alike.
const Colour kPanelTop = Hex(0x262a30);
const Colour kPanelBottom = Hex(0x1a1d21);
const Colour kSection = Hex(0x1f2328);
const Colour kSectionBorder = Hex(0x333941);
const Colour kDivider = Hex(0x2b3038);
const Colour kText = Hex(0xd5dbe1);
const Colour kTextDim = Hex(0x8a939d);
const Colour kGroove = Hex(0x101317);
const Colour kTick = Hex(0x3d444d);
const Colour kTickCentre = Hex(0x6a7480);
const Colour kEq = Hex(0x3cc8da);
const Colour kSat = Hex(0xf29438);
const Colour kLedOn = Hex(0x8ee66c);
const Colour kLedOff = Hex(0x3a3f45);
const Colour kOutline = Hex(0x0c0e11);

class Font
{
public:
  // Returns false if the file can't be opened, is empty or is rejected by stb_truetype. The
  // emptiness test has to come before the offset lookup, which reads from the start of the data.
  bool Load(const std::string& path)
  {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    mData.assign(std::istreambuf_iterator<char>(in), {});
    if (mData.empty()) return false;
    const auto* bytes = reinterpret_cast<const unsigned char*>(mData.data());
    if (!stbtt_InitFont(&mInfo, bytes, stbtt_GetFontOffsetForIndex(bytes, 0))) return false;
    int x0, y0, x1, y1;
    // The top of the box around "H", in unscaled font units above the baseline, serves as the
    // capital height. If the font yields no box for it, a fixed height is used instead.
    mCapHeight = stbtt_GetCodepointBox(&mInfo, 'H', &x0, &y0, &x1, &y1) ? float(y1) : 1456.0f;
    return true;
  }
  const stbtt_fontinfo& Info() const { return mInfo; }
  float CapHeight() const { return mCapHeight; }

private:
  // stb_truetype keeps a pointer into this buffer instead of copying it, so the bytes must stay in
  // place and unchanged for as long as mInfo is used.
  std::vector<char> mData;
  stbtt_fontinfo mInfo{};
  float mCapHeight = 0;
};

// The lead byte sets how many continuation bytes follow, and each of those adds six bits. The
// minus sign in "−12" is E2 88 92: 0xe2 & 0x0f gives 2, then 0x88, then 0x2212. Text and TextWidth
// both use this, so they walk the same list of glyphs.
std::vector<int> Utf8Codepoints(const std::string& s)
{
  std::vector<int> out;
  for (size_t i = 0; i < s.size();)
  {
    const auto c = static_cast<unsigned char>(s[i]);
    int cp = c, extra = 0;
    if (c >= 0xf0)
      cp = c & 0x07, extra = 3;
    else if (c >= 0xe0)
      cp = c & 0x0f, extra = 2;
    else if (c >= 0xc0)
      cp = c & 0x1f, extra = 1;
    ++i;
    // The size check also ends the loop when the string stops in the middle of a sequence, so no
    // byte past the end is read.
    for (int k = 0; k < extra && i < s.size(); ++k, ++i)
      cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3f);
    out.push_back(cp);
  }
  return out;
}

enum class Align
{
  Left,
  Centre,
  Right
};

// Signed distance to a rounded rectangle, in points (negative inside).
auto RoundRectDist(float l, float t, float r, float b, float radius)
{
  // Captures by value, because the returned function outlives the parameters of the call that made
  // it.
  return [=](float x, float y)
  {
    const float hx = (r - l) * 0.5f, hy = (b - t) * 0.5f;
    // The radius is limited to half the shorter side, so an oversized one gives a pill shape and
    // zero gives square corners.
    const float rad = std::min({radius, hx, hy});
    // Measures from the rectangle left after pulling the edges in by the radius; fabs folds the
    // four corners into one.
    const float qx = std::fabs(x - (l + hx)) - (hx - rad), qy = std::fabs(y - (t + hy)) - (hy - rad);
    // The hypot term acts outside that inner rectangle and rounds the corners, while the min term
    // acts inside it. For a 10 x 10 box with radius 3, the corner point (10, 10) gives hypot(3, 3)
    // - 3, about 1.24, so it is outside; the centre gives -2 - 3 = -5.
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - rad;
  };
}

// Premultiplied RGBA in floats; composited with "over".
class Canvas
{
public:
  // The canvas starts fully transparent. The buffer size is computed in size_t so that a tall
  // strip's product isn't formed in int.
  Canvas(int widthPt, int heightPt, int scale)
      : mScale(scale), mW(widthPt * scale), mH(heightPt * scale), mPx(size_t(mW) * mH * 4, 0.0f)
  {
  }

  int Scale() const { return mScale; }

  // Fills a shape given by its signed distance in points (negative inside), over the pixel box
  // covering [l, r) x [t, b) in points. The colour may vary with the point.
  template <typename Dist, typename Paint>
  void Fill(float l, float t, float r, float b, Dist dist, Paint paint)
  {
    // The box grows by one pixel on each side so that soft edges aren't cut off, then is clipped
    // to the canvas. Blend relies on this clipping, as it does no bounds check itself.
    const int x0 = std::max(0, int(std::floor(l * mScale)) - 1),
              x1 = std::min(mW, int(std::ceil(r * mScale)) + 1);
    const int y0 = std::max(0, int(std::floor(t * mScale)) - 1),
              y1 = std::min(mH, int(std::ceil(b * mScale)) + 1);
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
      {
        // Samples at the pixel's centre, converted back to points: at scale 2, pixel 0 is sampled
        // at 0.25.
        const float px = (x + 0.5f) / mScale, py = (y + 0.5f) / mScale;
        // The distance is converted to pixels so that the soft edge is one pixel wide at either
        // scale. A centre exactly on the edge gets 0.5; at scale 2, one lying 0.125 points outside
        // gets 0.5 - 0.25 = 0.25.
        const float coverage = std::clamp(0.5f - dist(px, py) * mScale, 0.0f, 1.0f);
        if (coverage > 0.0f) Blend(x, y, paint(px, py), coverage);
      }
  }

  void RoundRect(float l, float t, float r, float b, float radius, Colour top, Colour bottom)
  {
    // The gradient depends on y alone, running from top to bottom. The small minimum height
    // prevents a division by zero for a flat rectangle.
    Fill(l, t, r, b, RoundRectDist(l, t, r, b, radius),
         [&](float, float y)
         { return Mix(top, bottom, std::clamp((y - t) / std::max(b - t, 1e-3f), 0.0f, 1.0f)); });
  }
  void RoundRect(float l, float t, float r, float b, float radius, Colour c)
  {
    RoundRect(l, t, r, b, radius, c, c);
  }

  // A line of the given width drawn just inside the rounded rectangle's edge.
  void RoundRectStroke(float l, float t, float r, float b, float radius, float width, Colour c)
  {
    auto d = RoundRectDist(l, t, r, b, radius);
    // Shifting the distance by half the width and folding it makes a band between d = -width and d
    // = 0. With width 1, d = 0 and d = -1 both map to 0 and d = -0.5 maps to -0.5, so the line
    // doesn't widen the shape.
    Fill(
        l, t, r, b, [&](float x, float y) { return std::fabs(d(x, y) + width * 0.5f) - width * 0.5f; },
        [&](float, float) { return c; });
  }

  // Blends from inner at the centre to outer at the rim. The radius must be above zero, because
  // the distance is divided by it.
  void Circle(float cx, float cy, float radius, Colour inner, Colour outer)
  {
    Fill(
        cx - radius, cy - radius, cx + radius, cy + radius,
        [&](float x, float y) { return std::hypot(x - cx, y - cy) - radius; },
        [&](float x, float y)
        { return Mix(inner, outer, std::clamp(std::hypot(x - cx, y - cy) / radius, 0.0f, 1.0f)); });
  }
  void Circle(float cx, float cy, float radius, Colour c) { Circle(cx, cy, radius, c, c); }

  // A soft glow: opacity falls off linearly from the centre to the radius.
  void Glow(float cx, float cy, float radius, Colour c)
  {
    // The shape is an ordinary disc; the softness comes from the paint, whose alpha reaches zero
    // at the rim and so hides the disc's edge.
    Fill(
        cx - radius, cy - radius, cx + radius, cy + radius,
        [&](float x, float y) { return std::hypot(x - cx, y - cy) - radius; },
        [&](float x, float y)
        { return WithAlpha(c, std::max(0.0f, 1.0f - std::hypot(x - cx, y - cy) / radius)); });
  }

  void Rect(float l, float t, float r, float b, Colour c) { RoundRect(l, t, r, b, 0.0f, c); }

  // Returns points whatever the canvas scale, so alignment agrees between the 1x and @2x images.
  // The advance, kerning and tracking sums must match the pen movement in Text, or centred and
  // right-aligned text would shift.
  float TextWidth(const Font& font, const std::string& text, float sizePt, float tracking) const
  {
    const stbtt_fontinfo& info = font.Info();
    const float s = stbtt_ScaleForMappingEmToPixels(&info, sizePt);
    const auto cps = Utf8Codepoints(text);
    float w = 0;
    for (size_t i = 0; i < cps.size(); ++i)
    {
      int adv, lsb;
      stbtt_GetCodepointHMetrics(&info, cps[i], &adv, &lsb);
      w += adv * s;
      // Tracking goes between glyphs and not after the last one, which would push centred text off
      // to the left. "MAIN" at 1.2 gains 3 x 1.2 = 3.6 points.
      if (i + 1 < cps.size()) w += stbtt_GetCodepointKernAdvance(&info, cps[i], cps[i + 1]) * s + tracking;
    }
    return w;
  }

  // Text whose capital letters are centred vertically on cy; x is the left edge, centre or right
  // edge depending on the alignment. Sizes and tracking are in points.
  void Text(const Font& font, const std::string& text, float x, float cy, float sizePt, Colour c,
            Align align = Align::Left, float tracking = 0.0f)
  {
    const stbtt_fontinfo& info = font.Info();
    const float sizePx = sizePt * mScale;
    const float s = stbtt_ScaleForMappingEmToPixels(&info, sizePx);
    const float width = TextWidth(font, text, sizePt, tracking) * mScale;
    float penX = x * mScale - (align == Align::Centre ? width * 0.5f : align == Align::Right ? width : 0.0f);
    // Pixel y grows downwards, so the baseline lies half a capital height below cy. With a cap
    // height of 1400 units and s = 0.01, capitals are 14 pixels tall and the baseline is 7 below
    // the centre.
    const float baseline = cy * mScale + font.CapHeight() * s * 0.5f;
    const auto cps = Utf8Codepoints(text);
    for (size_t i = 0; i < cps.size(); ++i)
    {
      int adv, lsb;
      stbtt_GetCodepointHMetrics(&info, cps[i], &adv, &lsb);
      // The pen position is split in two: the fraction goes to the rasteriser and the whole part
      // is added back in ox and oy. A pen at 10.6 renders the glyph shifted by 0.6 and places it
      // from pixel 10, which keeps letter spacing even.
      const float fracX = penX - std::floor(penX);
      const float fracY = baseline - std::floor(baseline);
      int ix0, iy0, ix1, iy1;
      // The box and the bitmap must be requested with the same scale and fractions, since the box
      // determines the size of the buffer the bitmap is written into.
      stbtt_GetCodepointBitmapBoxSubpixel(&info, cps[i], s, s, fracX, fracY, &ix0, &iy0, &ix1, &iy1);
      const int gw = ix1 - ix0, gh = iy1 - iy0;
      // Glyphs without ink, such as a space, have an empty box. They skip the drawing but still
      // advance the pen below.
      if (gw > 0 && gh > 0)
      {
        std::vector<unsigned char> glyph(size_t(gw) * gh);
        stbtt_MakeCodepointBitmapSubpixel(&info, glyph.data(), gw, gh, gw, s, s, fracX, fracY, cps[i]);
        const int ox = int(std::floor(penX)) + ix0, oy = int(std::floor(baseline)) + iy0;
        // The bitmap holds coverage from 0 to 255. Pixels off the canvas are dropped here, because
        // Blend would index outside the buffer.
        for (int gy = 0; gy < gh; ++gy)
          for (int gx = 0; gx < gw; ++gx)
            if (const unsigned char g = glyph[size_t(gy) * gw + gx])
              if (ox + gx >= 0 && ox + gx < mW && oy + gy >= 0 && oy + gy < mH)
                Blend(ox + gx, oy + gy, c, g / 255.0f);
      }
      penX += adv * s;
      if (i + 1 < cps.size())
        penX += stbtt_GetCodepointKernAdvance(&info, cps[i], cps[i + 1]) * s + tracking * mScale;
    }
  }

  bool WritePng(const std::string& path) const
  {
    std::vector<unsigned char> out(size_t(mW) * mH * 4);
    for (size_t i = 0; i < size_t(mW) * mH; ++i)
    {
      // PNG stores colour that is not multiplied by alpha, so the alpha is divided out again: red
      // 0.4 at alpha 0.5 becomes 0.8 and is written as 204. Empty pixels are written as zero to
      // avoid dividing by zero.
      const float a = mPx[i * 4 + 3];
      for (int k = 0; k < 3; ++k)
        out[i * 4 + k] = static_cast<unsigned char>(
            std::lround(std::clamp(a > 0 ? mPx[i * 4 + k] / a : 0.0f, 0.0f, 1.0f) * 255));
      out[i * 4 + 3] = static_cast<unsigned char>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255));
    }
    return stbi_write_png(path.c_str(), mW, mH, 4, out.data(), mW * 4) != 0;
  }

private:
  // The caller must pass a pixel inside the canvas. Drawing order matters, since each call covers
  // what is already there: white at half coverage over opaque black gives 0.5 in each colour
  // channel, and alpha stays 0.5 + 1 x 0.5 = 1.
  void Blend(int x, int y, const Colour& c, float coverage)
  {
    float* p = &mPx[(size_t(y) * mW + x) * 4];
    const float a = c.a * coverage;
    p[0] = c.r * a + p[0] * (1 - a);
    p[1] = c.g * a + p[1] * (1 - a);
    p[2] = c.b * a + p[2] * (1 - a);
    p[3] = a + p[3] * (1 - a);
  }

  // The constructor sizes mPx from mW and mH, and members are initialised in declaration order, so
  // these must stay declared before it.
  int mScale, mW, mH;
  std::vector<float> mPx;
};

// Sizes in points. A fader frame is kFaderW x kFaderH; the thumb's centre travels from kTravelL to
// kTravelR within it. Every image keeps its frames stacked vertically, frame 1 at the top.
constexpr int kFaderW = 170, kFaderH = 26, kFaderFrames = 61;
// The 154 points of travel are split into 60 steps of about 2.57. The odd frame count puts a frame
// exactly at the centre, x = 85. The margins of 8 leave room for the thumb, which reaches 6 points
// to each side, and its shadow.
constexpr float kTravelL = 8, kTravelR = 162, kBarY = 13;
constexpr int kButtonW = 24, kButtonH = 24;
constexpr int kOverW = 120, kOverH = 26;
constexpr int kWidth = 507, kHeight = 540;

// The positions of the layout, used to draw the grooves and labels under the controls.
float BandRowY(int band)
{
  // Bands are numbered from the bottom up: band 1 is at y = 457 and band 10 at 457 - 405 = 52.
  return 457.0f - 45.0f * (band - 1);
}
constexpr float kEqX = 75, kSatX = 74, kMasterX = 295;
// Rows for input, output and mix, in the same order as the name and range arrays in
// DrawBackground.
const float kMasterY[3] = {231, 276, 366};
const char* const kBandNames[10] = {"31 Hz", "63 Hz", "125 Hz", "250 Hz", "500 Hz",
                                    "1 kHz", "2 kHz", "4 kHz",  "8 kHz",  "16 kHz"};

// The fader's groove lies in the background, shared by the two overlapping faders of a band; the
// fader frames hold only their value bar and thumb, so the disabled fader shows as a faint ghost.
void Groove(Canvas& c, float x, float yTop, float yBottom)
{
  // The groove extends 4 points past the travel at both ends, so the thumb's centre never reaches
  // its rounded tips.
  const float l = x + kTravelL - 4, r = x + kTravelR + 4;
  c.RoundRect(l, yTop, r, yBottom, (yBottom - yTop) * 0.5f, kGroove);
  c.RoundRectStroke(l, yTop, r, yBottom, (yBottom - yTop) * 0.5f, 0.75f, kOutline);
  for (int i = 0; i <= 8; ++i)
  {
    // Nine ticks spaced 154 / 8 = 19.25 points apart. Ticks 0, 4 and 8 are longer, and tick 4
    // falls at x + 85, where the thumb's centre sits in the middle frame.
    const float tx = x + kTravelL + (kTravelR - kTravelL) * i / 8.0f;
    const bool major = i % 4 == 0;
    c.Rect(tx - 0.5f, yTop - (major ? 5.0f : 3.5f), tx + 0.5f, yTop - 1.5f, i == 4 ? kTickCentre : kTick);
  }
}

void Section(Canvas& c, float l, float t, float r, float b)
{
  c.RoundRect(l, t, r, b, 6, kSection);
  c.RoundRectStroke(l, t, r, b, 6, 1, kSectionBorder);
}

void Header(Canvas& c, const Font& f, const std::string& text, float x, float cy, Colour col,
            Align a = Align::Left)
{
  c.Text(f, text, x, cy, 8.5f, col, a, 1.2f);
}

void DrawBackground(Canvas& c, const Font& f)
{
  // Covers the whole canvas with opaque colour, so everything drawn afterwards blends onto it and
  // the background image has no transparent pixels.
  c.RoundRect(0, 0, kWidth, kHeight, 0, kPanelTop, kPanelBottom);
  c.Rect(0, 0, kWidth, 1, Hex(0x3a4048));

  // Title strip.
  c.Text(f, "QUILLMERE", 14, 15, 14, kText, Align::Left, 2.5f);
  c.Text(f, "GRAPHIC EQUALISER  ·  BAND SATURATION", 130, 15, 8, kTextDim, Align::Left, 0.8f);
  c.Text(f, "MARROWICK", 493, 15, 8.5f, kTextDim, Align::Right, 1.5f);

  // Bands: mode switch, on-switch, the two overlapping faders and the band's frequency.
  Section(c, 8, 30, 287, 497);
  Header(c, f, "MODE", 29, 41, kTextDim, Align::Centre);
  Header(c, f, "ON", 59, 41, kTextDim, Align::Centre);
  Header(c, f, "EQ GAIN", 150, 41, kEq, Align::Right);
  Header(c, f, "/", 160, 41, kTextDim, Align::Centre);
  Header(c, f, "SAT EMPHASIS", 170, 41, kSat, Align::Left);
  Header(c, f, "BAND", 266, 41, kTextDim, Align::Centre);
  for (int band = 1; band <= 10; ++band)
  {
    const float y0 = BandRowY(band);
    // The line is drawn above a row, and band 10 is skipped because it is the topmost, with the
    // column headings above it.
    if (band < 10) c.Rect(14, y0 - 9.5f, 281, y0 - 8.5f, kDivider);
    // This groove is centred on y0 + 13.5, the same height as the band's name on the next line.
    Groove(c, kEqX - 1, y0 + 9, y0 + 18);
    c.Text(f, kBandNames[band - 1], 266, y0 + 13.5f, 10.5f, kText, Align::Centre);
  }
  c.Text(f, "−12", kEqX + kTravelL, 491, 7.5f, kTextDim, Align::Centre);
  c.Text(f, "0 dB", kEqX + (kTravelL + kTravelR) * 0.5f, 491, 7.5f, kTextDim, Align::Centre);
  c.Text(f, "+12", kEqX + kTravelR, 491, 7.5f, kTextDim, Align::Centre);

  // Oversampling.
  Section(c, 292, 30, 499, 112);
  Header(c, f, "OVERSAMPLING", 304, 41, kTextDim);
  c.Text(f, "saturator at twice the rate", 304, 59, 9, kTextDim);

  // The signal path, in the order the audio passes through it.
  Section(c, 292, 120, 499, 192);
  Header(c, f, "SIGNAL PATH", 304, 131, kTextDim);
  const char* const stages[5] = {"IN", "SAT", "EQ", "OUT", "MIX"};
  const Colour stageColours[5] = {kText, kSat, kEq, kText, kText};
  for (int i = 0; i < 5; ++i)
  {
    // The pills are 30 points wide at a pitch of 39, which leaves a gap of 9 for the arrow. The
    // fifth ends at 472 + 15 = 487 and has no arrow after it.
    const float cx = 316 + i * 39.0f, cy = 160;
    c.RoundRect(cx - 15, cy - 9, cx + 15, cy + 9, 9, Hex(0x2a3037));
    c.RoundRectStroke(cx - 15, cy - 9, cx + 15, cy + 9, 9, 0.75f, kSectionBorder);
    c.Text(f, stages[i], cx, cy, 8, stageColours[i], Align::Centre, 0.6f);
    if (i < 4) c.Text(f, "›", cx + 20, cy - 0.5f, 11, kTextDim, Align::Centre);
  }
  c.Text(f, "SAT at 2× with oversampling  ·  EQ always at 2×", 304, 180, 7.5f, kTextDim);

  // Input, Output and Mix.
  Section(c, 292, 200, 499, 412);
  const char* const names[3] = {"INPUT", "OUTPUT", "MIX"};
  const char* const ranges[3] = {"−12 … +12 dB", "−12 … +12 dB", "0 … 100 %"};
  for (int i = 0; i < 3; ++i)
  {
    const float y = kMasterY[i];
    Header(c, f, names[i], 304, y - 13, kText);
    c.Text(f, ranges[i], 457, y - 13, 8, kTextDim, Align::Right);
    Groove(c, kMasterX, y + 9, y + 17);
  }
  c.Rect(304, 335.5f, 487, 336.5f, kDivider);

  // Main on-switch.
  Section(c, 292, 440, 499, 497);
  Header(c, f, "MAIN", 304, 469, kText);
  c.Text(f, "on / bypass", 419, 469, 9, kTextDim);

  c.Text(f, "v1.1.0", 14, 518, 8, kTextDim);
}

// Draws one frame of a strip. top is the frame's offset within the strip and value runs from 0 to
// 1; it isn't clamped, so a value outside that range would move the thumb beyond its travel.
void DrawFader(Canvas& c, float top, double value, Colour accent)
{
  const float tx = kTravelL + float(value) * (kTravelR - kTravelL);
  // The bar starts at the left end of the travel, not at the centre. It is drawn first so the
  // thumb covers its end; at value 0 it is one point long and completely hidden under the thumb.
  c.RoundRect(kTravelL - 1, top + kBarY - 1, tx, top + kBarY + 1, 1, WithAlpha(accent, 0.8f));
  const float l = tx - 6, r = tx + 6, t = top + 3, b = top + 23;
  // The shadow ends at top + 24.5, inside the 26-point frame. Anything drawn lower than the frame
  // would show up in the next one, as the canvas clips at its own edges and not at frame edges.
  c.RoundRect(l - 0.5f, t + 1, r + 0.5f, b + 1.5f, 3.5f, Hex(0x000000, 0.45f));
  c.RoundRect(l, t, r, b, 3, Mix(accent, Hex(0xffffff), 0.25f), Mix(accent, Hex(0x000000), 0.3f));
  c.RoundRectStroke(l, t, r, b, 3, 0.75f, kOutline);
  c.Rect(tx - 0.5f, t + 4, tx + 0.5f, b - 4, WithAlpha(kOutline, 0.8f));
}

void DrawOnSwitch(Canvas& c, float top, bool on)
{
  const float cx = kButtonW * 0.5f, cy = top + kButtonH * 0.5f;
  c.Circle(cx, cy + 0.75f, 10.5f, Hex(0x000000, 0.5f));
  c.Circle(cx, cy, 10, Hex(0x454c55), Hex(0x2a2f35));
  // A ring made by folding the distance around radius 9.6: it covers 9.2 to 10, so its outer side
  // meets the edge of the disc.
  c.Fill(
      cx - 10, cy - 10, cx + 10, cy + 10,
      [&](float x, float y) { return std::fabs(std::hypot(x - cx, y - cy) - 9.6f) - 0.4f; },
      [](float, float) { return kOutline; });
  if (on)
  {
    // The glow goes under the lamp; drawn afterwards, it would tint the lamp's bright centre.
    c.Glow(cx, cy, 8, WithAlpha(kLedOn, 0.45f));
    c.Circle(cx, cy, 3.5f, Mix(kLedOn, Hex(0xffffff), 0.5f), kLedOn);
  }
  else
    c.Circle(cx, cy, 3.5f, kLedOff, Hex(0x2c3035));
}

void DrawModeSwitch(Canvas& c, const Font& f, float top, bool saturator)
{
  // The one-point inset leaves room for the shadow, which is shifted down by 0.75 and ends at top
  // + 23.75, still within this frame.
  const float l = 1, t = top + 1, r = kButtonW - 1, b = top + kButtonH - 1;
  c.RoundRect(l, t + 0.75f, r, b + 0.75f, 4, Hex(0x000000, 0.5f));
  c.RoundRect(l, t, r, b, 4, Hex(0x3c434b), Hex(0x282c32));
  c.RoundRectStroke(l, t, r, b, 4, 0.75f, kOutline);
  const Colour accent = saturator ? kSat : kEq;
  c.Rect(l + 5, b - 4, r - 5, b - 3, accent);
  c.Text(f, saturator ? "SAT" : "EQ", kButtonW * 0.5f, top + 10.5f, 8, accent, Align::Centre, 0.3f);
}

void DrawOversample(Canvas& c, const Font& f, float top, bool on)
{
  const float l = 1, t = top + 1, r = kOverW - 1, b = top + kOverH - 1;
  c.RoundRect(l, t + 0.75f, r, b + 0.75f, 5, Hex(0x000000, 0.5f));
  c.RoundRect(l, t, r, b, 5, Hex(0x3c434b), Hex(0x282c32));
  // When on, the outline is 60 % lamp green and 40 % the normal outline colour.
  c.RoundRectStroke(l, t, r, b, 5, 0.75f, on ? Mix(kLedOn, kOutline, 0.4f) : kOutline);
  const float ledX = 14, ledY = top + kOverH * 0.5f;
  if (on)
  {
    c.Glow(ledX, ledY, 7, WithAlpha(kLedOn, 0.45f));
    c.Circle(ledX, ledY, 3, Mix(kLedOn, Hex(0xffffff), 0.5f), kLedOn);
  }
  else
    c.Circle(ledX, ledY, 3, kLedOff, Hex(0x2c3035));
  c.Text(f, on ? "2× ON" : "2× OFF", 66, ledY, 9.5f, on ? kText : kTextDim, Align::Centre, 1.0f);
}

bool WriteAll(const Font& font, const std::string& dir)
{
  // A failed write is remembered but doesn't stop the run, so the remaining images are still
  // attempted and each failure is reported.
  bool ok = true;
  // Each scale is drawn afresh from the same point coordinates instead of resizing one image, so
  // edges and text are rendered at their final resolution.
  for (int scale : {1, 2})
  {
    const std::string suffix = scale == 1 ? ".png" : "@2x.png";
    // Nothing here creates the output directory, so it has to exist beforehand.
    auto save = [&](const Canvas& c, const char* base)
    {
      const std::string path = dir + "/" + base + suffix;
      if (!c.WritePng(path))
      {
        std::fprintf(stderr, "skin: cannot write %s\n", path.c_str());
        ok = false;
      }
    };

    Canvas bg(kWidth, kHeight, scale);
    DrawBackground(bg, font);
    save(bg, "BG");

    // A strip is 26 x 61 = 1586 points tall, which makes it 170 x 1586 pixels at 1x and 340 x 3172
    // at @2x.
    Canvas eq(kFaderW, kFaderH * kFaderFrames, scale), sat(kFaderW, kFaderH * kFaderFrames, scale);
    for (int i = 0; i < kFaderFrames; ++i)
    {
      // Dividing by the frame count less one makes the first frame exactly 0, frame index 30
      // exactly 0.5 and the last exactly 1. The cast to double avoids integer division, which
      // would give 0 for every frame but the last.
      DrawFader(eq, float(i * kFaderH), i / double(kFaderFrames - 1), kEq);
      DrawFader(sat, float(i * kFaderH), i / double(kFaderFrames - 1), kSat);
    }
    save(eq, "WFADER");
    save(sat, "OFADER");

    Canvas on(kButtonW, kButtonH * 2, scale), mode(kButtonW, kButtonH * 2, scale),
        over(kOverW, kOverH * 2, scale);
    // The upper frame shows off, or EQ for the mode switch; the lower one shows on, or SAT.
    for (int i = 0; i < 2; ++i)
    {
      DrawOnSwitch(on, float(i * kButtonH), i == 1);
      DrawModeSwitch(mode, font, float(i * kButtonH), i == 1);
      DrawOversample(over, font, float(i * kOverH), i == 1);
    }
    save(on, "WBUTTON");
    save(mode, "OBUTTON");
    save(over, "OVER");
  }
  return ok;
}
} // namespace

// Exits with 2 for a wrong argument count, 1 if the font can't be loaded or an image can't be
// written, and 0 when all images are written, so a build step can tell these apart.
int main(int argc, char** argv)
{
  if (argc != 3)
  {
    std::fprintf(stderr, "usage: %s FONT.ttf OUTPUT-DIRECTORY\n", argv[0]);
    return 2;
  }
  Font font;
  if (!font.Load(argv[1]))
  {
    std::fprintf(stderr, "skin: cannot read the font %s\n", argv[1]);
    return 1;
  }
  return WriteAll(font, argv[2]) ? 0 : 1;
}
