// What the editor draws, read back from the rendered frame: the disabled fader's opacity, the @2x
// skin at screen scale 2, and an editor that lacks its font or an image.
#include "EditorHarness.h"

namespace
{
using namespace edtest;

// A straight-alpha skin pixel drawn with opacity `blend` over an opaque background pixel.
IColor Over(const IColor& bg, const IColor& src, float blend)
{
  const float a = float(src.A) / 255.f * blend;
  auto mix = [a](int s, int b) { return int(std::lround(float(s) * a + float(b) * (1.f - a))); };
  return IColor(255, mix(src.R, bg.R), mix(src.G, bg.G), mix(src.B, bg.B));
}

void ExpectColourNear(const IColor& got, const IColor& want, const char* what)
{
  SCOPED_TRACE(what);
  EXPECT_NEAR(got.R, want.R, 3);
  EXPECT_NEAR(got.G, want.G, 3);
  EXPECT_NEAR(got.B, want.B, 3);
}

IColor Rendered(const Editor& ed, float x, float y)
{
  const float s = ed.UI().GetTotalScale();
  return ed.UI().GetRenderer()->GetPixel(int(x * s), int(y * s));
}

// The fader that its band's mode disables is drawn at a quarter of its opacity, the other at full.
TEST(EditorRender, DisabledFaderAtAQuarter)
{
  Editor ed;
  ed.HostSet(0, 0.0);  // E thumb at the left end
  ed.HostSet(10, 1.0); // S thumb at the right end
  ed.Run(40);
  const Image bg = LoadSkinImage("BG.png"), wf = LoadSkinImage("WFADER.png"),
              of = LoadSkinImage("OFADER.png");
  const int frameH = wf.h / 61;
  // Points inside each thumb, clear of its grip line and of the other fader's frame content.
  const float sx = 74 + 165, sy = BandY(1) + 2 + 13, ex = 75 + 11, ey = BandY(1) - 1 + 6;
  const IColor sSkin = of.At(int(sx - 74), 60 * frameH + int(sy - BandY(1) - 2));
  const IColor eSkin = wf.At(int(ex - 75), int(ey - BandY(1) + 1));
  ASSERT_EQ(sSkin.A, 255);
  ASSERT_EQ(eSkin.A, 255);

  for (double mode : {0.0, 1.0, 0.0})
  {
    SCOPED_TRACE(mode);
    ed.HostSet(23, mode);
    ed.Run(20 + Editor::kFrameMs);
    ExpectColourNear(Rendered(ed, sx, sy), Over(bg.At(int(sx), int(sy)), sSkin, mode == 1.0 ? 1.f : 0.25f),
                     "S");
    ExpectColourNear(Rendered(ed, ex, ey), Over(bg.At(int(ex), int(ey)), eSkin, mode == 0.0 ? 1.f : 0.25f),
                     "E");
  }
}

struct ScaleCase
{
  float screenScale;
  bool only1x, only2x;
  int foundScale;
};

class EditorScreenScale : public testing::TestWithParam<ScaleCase>
{
};

// Images are tried at the screen's scale first; whichever file is found, the rectangles in points
// are those of the 1x skin and the frame has screen-scale pixels per point.
TEST_P(EditorScreenScale, FindsTheScaledSkin)
{
  const ScaleCase& c = GetParam();
  std::set<std::string> leaveOut;
  for (const char* name : kSkinFiles)
  {
    const bool is2x = std::string(name).find("@2x") != std::string::npos;
    if ((c.only1x && is2x) || (c.only2x && !is2x && std::string(name) != "Roboto-Regular.ttf"))
      leaveOut.insert(name);
  }
  Editor ed(leaveOut, c.screenScale);
  ed.Frame();
  EXPECT_EQ(ed.UI().GetScreenScale(), c.screenScale);
  EXPECT_EQ(ed.UI().GetRenderer()->PixelWidth(), int(507 * c.screenScale));
  EXPECT_EQ(ed.Control(0)->GetRECT(), IRECT(0, 0, 507, 540));
  for (int idx : {0, kMainIdx, ModeSwitchIdx(4), EqFaderIdx(2), SatFaderIdx(2), kOversampleIdx})
    EXPECT_EQ(dynamic_cast<IBitmapBase*>(ed.Control(idx))->GetBitmap().GetDrawScale(), c.foundScale) << idx;
  EXPECT_EQ(ed.Control(EqFaderIdx(2))->GetRECT().W(), float(LoadSkinImage("WFADER.png").w));
  EXPECT_EQ(ed.Control(kOversampleIdx)->GetRECT().H(), float(LoadSkinImage("OVER.png").h / 2));

  // Where no control lies, the frame shows the background file found, pixel for pixel at 2x.
  if (c.screenScale == 2.f && c.foundScale == 2)
  {
    const Image bg2 = LoadSkinImage("BG@2x.png");
    for (int x = 200; x < 240; x += 3) EXPECT_EQ(ed.UI().GetRenderer()->GetPixel(x, 30), bg2.At(x, 30)) << x;
  }
}

INSTANTIATE_TEST_SUITE_P(Editor, EditorScreenScale,
                         testing::Values(ScaleCase{1.f, false, false, 1}, ScaleCase{2.f, false, false, 2},
                                         ScaleCase{2.f, true, false, 1}, ScaleCase{1.f, false, true, 2},
                                         ScaleCase{3.f, false, false, 2}));

// Moving the window to a display of another backing scale reloads every image for it; the
// rectangles stay.
TEST(EditorRender, ScreenScaleChangeReloadsTheImages)
{
  Editor ed;
  std::vector<IRECT> before;
  for (int i = 0; i < 46; ++i) before.push_back(ed.Control(i)->GetRECT());
  for (float scale : {2.f, 1.f})
  {
    ed.View().SetBackingScale(scale);
    ed.Frame();
    EXPECT_EQ(ed.UI().GetRenderer()->PixelWidth(), int(507 * scale));
    for (int i = 0; i < 46; ++i)
    {
      EXPECT_EQ(ed.Control(i)->GetRECT(), before[size_t(i)]) << i;
      EXPECT_EQ(dynamic_cast<IBitmapBase*>(ed.Control(i))->GetBitmap().GetDrawScale(), int(scale)) << i;
    }
  }
}

// Whether the bubble's content box holds text: the box is near white (0.95 over the panel), the
// text black.
bool ContentHasText(const Editor& ed)
{
  const IRECT r = ed.Bubble().GetContentBounds();
  for (float y = r.T; y < r.B; y += 0.5f)
    for (float x = r.L; x < r.R; x += 0.5f)
      if (Rendered(ed, x, y).R < 150) return true;
  return false;
}

// Without the font the editor opens and works, and the bubble keeps its size but shows no text.
TEST(EditorRender, WorksWithoutTheFont)
{
  for (bool withFont : {true, false})
  {
    SCOPED_TRACE(withFont ? "with the font" : "without the font");
    Editor ed(withFont ? std::set<std::string>{} : std::set<std::string>{"Roboto-Regular.ttf"});
    EXPECT_EQ(ed.UI().HasFont("Roboto-Regular"), withFont);
    ed.Click(ed.CX(ModeSwitchIdx(5)), ed.CY(ModeSwitchIdx(5)));
    EXPECT_EQ(ed.Param(27), 1.0);
    ed.Run(300);
    EXPECT_EQ(ed.Bubble().GetRECT().W(), withFont ? ed.Bubble().GetRECT().W() : 80.f);
    EXPECT_EQ(ed.Bubble().GetRECT().H(), 40.f);
    EXPECT_EQ(ContentHasText(ed), withFont);
  }
}

// A missing image leaves its controls without size: they draw nothing and take no mouse, and the
// rest of the editor works.
TEST(EditorRender, WorksWithoutAnImage)
{
  Editor ed({"WFADER.png", "WFADER@2x.png", "BG.png", "BG@2x.png"});
  ed.Frame();
  EXPECT_EQ(ed.Control(0)->GetRECT().W(), 0.f);
  for (int idx : {EqFaderIdx(1), EqFaderIdx(10), kInputIdx, kOutputIdx, kMixIdx})
  {
    const IRECT r = ed.Control(idx)->GetRECT();
    EXPECT_EQ(r.W(), 0.f) << idx;
    EXPECT_EQ(r.H(), 0.f) << idx;
  }
  EXPECT_GT(ed.Control(SatFaderIdx(1))->GetRECT().W(), 0.f);

  ed.Down(380, 244);
  ed.Drag(420, 244);
  ed.Up(420, 244);
  ed.Wheel(380, 244, 3);
  EXPECT_EQ(ed.Param(20), 0.5);
  ed.Click(ed.CX(OnSwitchIdx(2)), ed.CY(OnSwitchIdx(2)));
  EXPECT_EQ(ed.Param(35), 0.0);
  ed.Click(ed.CX(ModeSwitchIdx(1)), ed.CY(ModeSwitchIdx(1)));
  ed.Run(100);
  EXPECT_FALSE(ed.Control(SatFaderIdx(1))->IsDisabled());
  EXPECT_EQ(ed.Bubble().GetText(), "Saturator");
}
} // namespace
