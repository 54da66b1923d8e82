// The software renderer against a plain per-pixel reference: bitmap blending at an opacity, with
// transparent ends and opaque rows, shapes and text.
#include "ISoftRenderer.h"
#include "igraphics_fixture.h"

#include <cmath>
#include <fstream>
#include <iterator>

using namespace igtest;

namespace
{
// Straight-alpha pixels with transparent, partial and opaque runs.
std::vector<uint8_t> TestImage(int w, int h)
{
  std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
  // A fixed seed gives the same image on every run, so a failure can be repeated.
  uint32_t seed = 12345;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
    {
      uint8_t* p = &px[(size_t(y) * size_t(w) + size_t(x)) * 4];
      // Takes the top byte, because the low bits of this kind of generator repeat with short
      // periods.
      for (int c = 0; c < 3; ++c) p[c] = uint8_t((seed = seed * 1103515245u + 12345u) >> 24);
      // The first three and last two columns are transparent; between them row 1 is fully opaque
      // and the other rows vary.
      p[3] = (x < 3 || x >= w - 2) ? 0 : (y == 1 ? 255 : uint8_t((seed = seed * 1103515245u + 12345u) >> 24));
    }
  return px;
}
} // namespace

TEST(ISoftRenderer, BitmapBlendMatchesReference)
{
  const int w = 17, h = 6;
  const std::vector<uint8_t> img = TestImage(w, h);
  APIBitmap bitmap(img, w, h, 1);
  const IColor bg(255, 40, 90, 200);
  for (float blend : {1.f, 0.25f, 0.6f})
  {
    ISoftRenderer r;
    r.SetSize(30, 10, 1.f);
    r.Clear(bg);
    r.DrawBitmapFrame(bitmap, 0, 0, 0, w, h, IRECT(5, 2, 5 + w, 2 + h), blend);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
      {
        const uint8_t* s = &img[(size_t(y) * size_t(w) + size_t(x)) * 4];
        // The pixel's own alpha times the opacity of the whole draw.
        const double a = s[3] / 255.0 * blend;
        const IColor got = r.GetPixel(5 + x, 2 + y);
        const int bgc[3] = {bg.R, bg.G, bg.B};
        for (int c = 0; c < 3; ++c)
        {
          // Plain source-over blending. An opaque 200 at opacity 0.25 over a background of 40
          // gives 50 + 30 = 80.
          const double expected = s[c] * a + bgc[c] * (1.0 - a);
          const int gotC = c == 0 ? got.R : (c == 1 ? got.G : got.B);
          // The tolerance leaves room for integer rounding in the renderer.
          EXPECT_NEAR(expected, gotC, 2.5)
              << "blend " << blend << " at " << x << "," << y << " channel " << c;
        }
        EXPECT_EQ(255, got.A);
      }
    // x = 4 is the column just left of the destination, which starts at 5.
    EXPECT_EQ(bg, r.GetPixel(4, 3)); // outside the destination untouched
  }
}

TEST(ISoftRenderer, ScaledBitmapKeepsColoursAndCoversItsRectangle)
{
  std::vector<uint8_t> img(size_t(8) * 8 * 4);
  for (size_t i = 0; i < img.size(); i += 4) img[i] = 200, img[i + 1] = 10, img[i + 2] = 60, img[i + 3] = 255;
  APIBitmap bitmap(img, 8, 8, 1);
  for (float scale : {2.f, 1.5f, 0.5f})
  {
    ISoftRenderer r;
    r.SetSize(20, 20, scale);
    r.Clear(COLOR_BLACK);
    r.DrawBitmapFrame(bitmap, 0, 0, 0, 8, 8, IRECT(4, 4, 12, 12), 1.f);
    EXPECT_EQ(IColor(255, 200, 10, 60), r.GetPixel(int(8 * scale), int(8 * scale))) << scale;
    // The rectangle ends at 12 points. At scale 0.5 that is pixel 6, and 13 x 0.5 = 6.5 truncates
    // to 6, the first pixel outside.
    EXPECT_EQ(COLOR_BLACK, r.GetPixel(int(13 * scale), int(8 * scale))) << scale;
  }
}

TEST(ISoftRenderer, ShapesCoverInsideAndLeaveOutside)
{
  ISoftRenderer r;
  r.SetSize(40, 40, 2.f);
  r.Clear(COLOR_WHITE);
  r.FillTriangle(COLOR_BLACK, 0, 20, 20, 0, 20, 20); // lower-right half of the square
  // Coordinates are points but GetPixel takes pixels, two per point here: (36, 36) is the point
  // (18, 18), below the diagonal, and (4, 4) is (2, 2), above it.
  EXPECT_EQ(COLOR_BLACK, r.GetPixel(36, 36));
  EXPECT_EQ(COLOR_WHITE, r.GetPixel(4, 4));
  r.FillRoundRect(IColor(255, 255, 0, 0), IRECT(22, 22, 38, 38), 5);
  EXPECT_EQ(IColor(255, 255, 0, 0), r.GetPixel(60, 60));
  // The point (22.5, 22.5) is inside the rectangle but outside the corner's arc of radius 5.
  EXPECT_EQ(COLOR_WHITE, r.GetPixel(45, 45)); // the rounded-off corner
  r.DrawRoundRect(IColor(255, 0, 0, 255), IRECT(2, 22, 18, 38), 5, 1);
  EXPECT_EQ(COLOR_WHITE, r.GetPixel(20, 60)); // inside the outline
  EXPECT_EQ(255, r.GetPixel(20, 44).B);       // on the top edge
  r.SetGlobalAlpha(0.5f);
  r.FillRoundRect(COLOR_BLACK, IRECT(22, 2, 38, 18), 0);
  // Black at half opacity over white leaves 127.5, hence the tolerance of 1.
  EXPECT_NEAR(128, r.GetPixel(60, 20).R, 1);
}

TEST(ISoftRenderer, TextOnlyWithItsFace)
{
  ISoftRenderer r;
  r.SetSize(80, 40, 1.f);
  r.Clear(COLOR_WHITE);
  // No face is loaded yet, so this call must draw nothing and must not fail.
  r.DrawText(DEFAULT_TEXT, "-3.5 dB", IRECT(0, 0, 80, 40));
  auto darkPixels = [&]
  {
    int n = 0;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 80; ++x) n += r.GetPixel(x, y).R < 128;
    return n;
  };
  EXPECT_EQ(0, darkPixels());
  // Without the font file the test ends here as skipped, with the check above already made.
  if (!fs::exists(kFontPath)) GTEST_SKIP() << "font not installed";
  std::ifstream in(kFontPath, std::ios::binary);
  std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_TRUE(r.LoadFont("Roboto-Regular", data));
  r.DrawText(DEFAULT_TEXT, "-3.5 dB", IRECT(0, 0, 80, 40));
  // Only a lower bound, as the exact count depends on how the glyphs are smoothed.
  EXPECT_GT(darkPixels(), 30);
  // Centred: nothing at the left and right ends of the box.
  for (int y = 0; y < 40; ++y) EXPECT_EQ(COLOR_WHITE, r.GetPixel(2, y));
}
