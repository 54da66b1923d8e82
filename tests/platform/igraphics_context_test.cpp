// The graphics context: construction, resize clamps, the corner handle, the frame tick's order,
// drawing order in the rendered pixels, a later screen-scale change and PNG output.
#include "igraphics_fixture.h"

#include <stb_image.h>

using namespace igtest;

namespace
{
// Builds graphics contexts of a known size, drives them through resizes, view mouse events and
// frame ticks, and compares the resulting sizes, rectangles, colours and pixels. LimitsDelegate
// supplies the 507 x 540 size with its limits to the tests where clamping matters; the others use
// the plain recording delegate. ProbeControl counts draws and rescales, so a test can tell whether
// the context reached its controls. Rectangles are in points, mouse positions in points times the
// draw scale, and rendered pixels in points times both draw and screen scale. Image files are
// written before the context that loads them.
class LimitsDelegate : public RecordingDelegate
{
public:
  LimitsDelegate() { SetEditorSizeAndLimits(507, 540, 253, 1014, 270, 1080, false); }
};

// Counts rescales; marks itself dirty on request.
struct ProbeControl : IControl
{
  explicit ProbeControl(const IRECT& r, int param = kNoParameter) : IControl(r, param) {}
  void Draw(IGraphics&) override { ++draws; }
  void OnRescale() override { ++rescales; }
  int draws = 0, rescales = 0;
};
} // namespace

// The scale limits follow from the size limits: 1014 / 507 and 1080 / 540 both give 2, and 270 /
// 540 gives 0.5. The width minimum, 253 / 507, is slightly under 0.5 and would not pass the exact
// comparison.
TEST(IGraphicsContext, ConstructionRecordsSizeRateAndScaleLimits)
{
  LimitsDelegate d;
  IGraphicsMac g(d, 507, 540, 60, 1.f);
  EXPECT_EQ(507, g.Width());
  EXPECT_EQ(540, g.Height());
  EXPECT_EQ(60, g.FPS());
  EXPECT_EQ(1.f, g.GetDrawScale());
  EXPECT_EQ(1.f, g.GetScreenScale());
  EXPECT_EQ(0.5f, g.GetMinScale());
  EXPECT_EQ(2.f, g.GetMaxScale());
  EXPECT_STREQ("", g.GetBundleID());
  g.SetBundleID("com.example.fx");
  EXPECT_STREQ("com.example.fx", g.GetBundleID());
  EXPECT_FALSE(g.PlatformSupportsMultiTouch());
  EXPECT_EQ(nullptr, g.GetView());
}

TEST(IGraphicsContext, ResizeClampsAndDoesNothingWithoutChange)
{
  struct Case
  {
    int w, h;
    float s;
    int ew, eh;
    float es;
  };
  // Each case starts again from 507 x 540 at scale 1. Width, height and scale are clamped
  // separately: asking for 100 x 540 raises only the width, to 253. A scale that is not a number
  // leaves the context at 1.
  const Case cases[] = {{100, 540, 1.f, 253, 540, 1.f},   {2000, 2000, 1.f, 1014, 1080, 1.f},
                        {507, 540, 3.f, 507, 540, 2.f},   {507, 540, 0.25f, 507, 540, 0.5f},
                        {600, 300, 1.5f, 600, 300, 1.5f}, {507, 540, std::nanf(""), 507, 540, 1.f}};
  for (const Case& c : cases)
  {
    LimitsDelegate d;
    IGraphicsMac g(d, 507, 540, 60, 1.f);
    auto* probe = static_cast<ProbeControl*>(g.AttachControl(new ProbeControl(IRECT(1, 2, 3, 4))));
    // Taken after attaching, so only rescales caused by Resize are counted.
    const int before = probe->rescales;
    g.Resize(c.w, c.h, c.s, true);
    EXPECT_EQ(c.ew, g.Width());
    EXPECT_EQ(c.eh, g.Height());
    EXPECT_EQ(c.es, g.GetDrawScale());
    // The last case ends where it began, so no rescale is expected there; the other five expect
    // exactly one.
    const bool changed = c.ew != 507 || c.eh != 540 || c.es != 1.f;
    EXPECT_EQ(changed ? before + 1 : before, probe->rescales);
    EXPECT_EQ(IRECT(1, 2, 3, 4), probe->GetRECT()); // rectangles stay in points
    // The window is the size in points times the draw scale: 600 points at 1.5 make 900.
    EXPECT_EQ(float(c.ew) * c.es, g.WindowWidth());
  }
}

class CornerHandle : public ::testing::Test
{
protected:
  void SetUp() override
  {
    og = std::make_unique<OpenGraphics>(d, 507, 540);
    g = og->g.get();
    g->AttachCornerResizer(EUIResizerMode::Scale, false, COLOR_TRANSLUCENT, COLOR_BLACK, COLOR_BLACK, 20.f);
    g->EnableMouseOver(true);
    handle = g->GetCornerResizer();
  }
  // The delegate is declared before og so that it is destroyed after the context that refers to
  // it. g and handle are plain pointers into what og holds and must not be deleted here.
  LimitsDelegate d;
  std::unique_ptr<OpenGraphics> og;
  IGraphicsMac* g = nullptr;
  ICornerResizerControl* handle = nullptr;
};

// The handle's side in points is 20 divided by the draw scale, so it keeps its size in the window.
// At scale 2 it is 10 points, from 497 to 507; at 0.5 it is 40 points, from 560 to 600.
TEST_F(CornerHandle, SquareOfTwentyWindowPointsAtEveryScale)
{
  EXPECT_EQ(IRECT(487, 520, 507, 540), handle->GetRECT());
  g->Resize(507, 540, 2.f);
  EXPECT_EQ(IRECT(497, 530, 507, 540), handle->GetRECT());
  g->Resize(600, 600, 0.5f);
  EXPECT_EQ(IRECT(560, 560, 600, 600), handle->GetRECT());
  EXPECT_EQ(0, g->NControls()); // kept apart from the list
}

TEST_F(CornerHandle, DragScalesFromItsPressWithoutCompounding)
{
  og->view->MouseDown(500, 530, 1);
  EXPECT_TRUE(handle->IsDragging());
  EXPECT_EQ(COLOR_BLACK, handle->GetCurrentColor());
  // Each target is compared with the press at (500, 530), not with the previous step. (750, 795)
  // is 1.5 times the press on both axes. (750, 1000) still gives 1.5 because the smaller ratio
  // counts. (2000, 2000) and (100, 100) run into the limits 2 and 0.5, and returning to the press
  // point gives 1 again.
  const std::pair<std::pair<float, float>, float> steps[] = {{{750, 795}, 1.5f},  {{750, 1000}, 1.5f},
                                                             {{1000, 1060}, 2.f}, {{2000, 2000}, 2.f},
                                                             {{100, 100}, 0.5f},  {{500, 530}, 1.f}};
  for (const auto& [pt, scale] : steps)
  {
    og->view->MouseDragged(pt.first, pt.second);
    EXPECT_FLOAT_EQ(scale, g->GetDrawScale()) << pt.first << "," << pt.second;
    EXPECT_EQ(507, g->Width());
  }
  og->view->MouseDragged(750, 795);
  og->view->MouseUp(750, 795);
  EXPECT_FALSE(handle->IsDragging());
  EXPECT_FLOAT_EQ(1.5f, g->GetDrawScale());
}

TEST_F(CornerHandle, DoubleClickGoesBackToTheAttachedBoundsAtScaleOne)
{
  g->Resize(600, 700, 1.5f);
  const IRECT r = handle->GetRECT();
  // The view takes window positions, so the point just inside the handle's corner is multiplied by
  // the draw scale of 1.5. Unscaled coordinates would land outside the handle.
  const float wx = (r.L + 1) * 1.5f, wy = (r.T + 1) * 1.5f;
  og->view->MouseDown(wx, wy, 1);
  og->view->MouseUp(wx, wy);
  // The click count of 2 makes this press the double-click; the single press before it is released
  // without a drag and so leaves the scale alone.
  og->view->MouseDown(wx, wy, 2);
  og->view->MouseUp(wx, wy);
  EXPECT_EQ(507, g->Width());
  EXPECT_EQ(540, g->Height());
  EXPECT_EQ(1.f, g->GetDrawScale());
  EXPECT_EQ(IRECT(487, 520, 507, 540), handle->GetRECT());
}

TEST_F(CornerHandle, HoverChangesColourAndCursorAndRestoresIt)
{
  EXPECT_EQ(COLOR_TRANSLUCENT, handle->GetCurrentColor());
  og->view->MouseMoved(500, 530);
  EXPECT_EQ(ECursor::SIZENWSE, og->view->GetCursor());
  EXPECT_EQ(COLOR_BLACK, handle->GetCurrentColor());
  // A second move inside the handle comes before leaving, so the arrow must still come back after
  // repeated moves and not only after a single one.
  og->view->MouseMoved(502, 532);
  og->view->MouseMoved(100, 100);
  EXPECT_EQ(ECursor::ARROW, og->view->GetCursor());
  EXPECT_EQ(COLOR_TRANSLUCENT, handle->GetCurrentColor());
}

TEST(IGraphicsContext, FrameTickAnimatesInOrderBeforeAskingDirty)
{
  RecordingDelegate d;
  OpenGraphics og(d);
  auto* g = og.g.get();
  std::string order;
  auto* a = static_cast<ProbeControl*>(g->AttachControl(new ProbeControl(IRECT(0, 0, 10, 10), 0)));
  auto* b = static_cast<ProbeControl*>(g->AttachControl(new ProbeControl(IRECT(0, 0, 10, 10), 1)));
  // The first tick draws and clears the dirty state, which is why the next one has nothing to do
  // and returns false.
  ASSERT_TRUE(g->OnFrameTick()); // everything starts dirty
  EXPECT_FALSE(g->OnFrameTick());
  // A's animation disables B, the way a band's mode switch does: B is drawn in the same frame.
  a->SetAnimation(
      [&](IControl*)
      {
        order += "a";
        g->DisableControl(1, true);
      });
  b->SetAnimation([&](IControl*) { order += "b"; });
  // Baseline for the tick below: B is both animated and disabled in that tick, yet must be drawn
  // only once.
  const int drawsBefore = b->draws;
  ASSERT_TRUE(g->OnFrameTick());
  EXPECT_EQ("ab", order);
  EXPECT_TRUE(b->IsDisabled());
  EXPECT_EQ(drawsBefore + 1, b->draws);
  // Animated controls count as dirty on every frame; the view's timer ticks 60 times a second.
  const int frames = og.view->NFramesDrawn();
  // One simulated second, in milliseconds. The animations are still set, so each tick draws; the
  // tolerance of one allows for a tick at either end of the interval.
  iplug::RunLoop::Main().Advance(1000.0);
  EXPECT_NEAR(60, og.view->NFramesDrawn() - frames, 1);
}

TEST(IGraphicsContext, DrawingOrderAndScalesInThePixels)
{
  ScratchResources scratch;
  WriteStrip(scratch.Resources() / "BG.png", 40, 40, 1, {COLOR_WHITE});
  WriteStrip(scratch.Resources() / "BG@2x.png", 80, 80, 1, {COLOR_WHITE});
  // Frame 1 is red and frame 2 blue, so a pixel shows which frame the switch drew. IColor takes
  // alpha first.
  WriteStrip(scratch.Resources() / "R.png", 10, 10, 2, {IColor(255, 255, 0, 0), IColor(255, 0, 0, 255)});
  WriteStrip(scratch.Resources() / "G.png", 10, 10, 1, {IColor(255, 0, 255, 0)});
  struct Case
  {
    float drawScale, screenScale;
  };
  for (const Case& c : {Case{1.f, 1.f}, Case{2.f, 1.f}, Case{1.f, 2.f}, Case{2.f, 2.f}})
  {
    RecordingDelegate d;
    // The main screen scale is static and must be set before the context opens to take effect on
    // it. It goes back to 1 straight afterwards so that later tests do not inherit it.
    iplug::igraphics::IGraphicsView::SetMainScreenScale(c.screenScale);
    OpenGraphics og(d, 40, 40, c.drawScale);
    iplug::igraphics::IGraphicsView::SetMainScreenScale(1.f);
    auto* g = og.g.get();
    g->AttachCornerResizer(EUIResizerMode::Scale, false, COLOR_BLACK, COLOR_BLACK, COLOR_BLACK, 20.f);
    g->AttachBackground("BG.png");
    IControl* red = g->AttachControl(new IBSwitchControl(0, 0, g->LoadBitmap("R.png", 2), 0));
    g->AttachControl(new IBitmapControl(5, 5, g->LoadBitmap("G.png", 1)));
    ASSERT_TRUE(g->OnFrameTick());
    // Pixels per point: with both scales at 2 this is 4, so 40 points become 160 pixels and the
    // point (2, 2) is read at pixel (8, 8).
    const float ts = c.drawScale * c.screenScale;
    ISoftRenderer* r = g->GetRenderer();
    ASSERT_EQ(int(40 * ts), r->PixelWidth());
    auto at = [&](float x, float y) { return r->GetPixel(int(x * ts), int(y * ts)); };
    EXPECT_EQ(IColor(255, 255, 0, 0), at(2, 2));       // red switch at frame 1
    // The red switch covers 0 to 10 and the green bitmap 5 to 15 on both axes, so (7, 7) lies in
    // both.
    EXPECT_EQ(IColor(255, 0, 255, 0), at(7, 7));       // the later control covers it
    EXPECT_EQ(IColor(255, 255, 255, 255), at(20, 20)); // background
    // The corner handle's triangle over the background: filled below its diagonal only.
    const float side = 20.f / c.drawScale;
    // At draw scale 2 the side is 10 points, so the samples are (39, 39), in the filled half next
    // to the corner, and (31, 31), in the empty half.
    EXPECT_EQ(IColor(255, 0, 0, 0), at(40 - 0.1f * side, 40 - 0.1f * side));
    EXPECT_EQ(IColor(255, 255, 255, 255), at(40 - 0.9f * side, 40 - 0.9f * side));
    // With two frames, 0.5 is the lowest value that rounds up to frame 2.
    red->SetValueFromDelegate(0.5);
    ASSERT_TRUE(g->OnFrameTick());
    EXPECT_EQ(IColor(255, 0, 0, 255), at(2, 2)); // frame 2
  }
}

TEST(IGraphicsContext, ScreenScaleChangeReloadsBitmapsAndKeepsRectangles)
{
  ScratchResources scratch;
  WriteStrip(scratch.Resources() / "F.png", 30, 10, 2, {COLOR_WHITE});
  WriteStrip(scratch.Resources() / "F@2x.png", 60, 20, 2, {COLOR_WHITE});
  RecordingDelegate d;
  OpenGraphics og(d);
  auto* g = og.g.get();
  auto* sw = dynamic_cast<IBSwitchControl*>(
      g->AttachControl(new IBSwitchControl(3, 4, g->LoadBitmap("F.png", 2), 0)));
  ASSERT_NE(nullptr, sw);
  EXPECT_EQ(1, sw->GetBitmap().GetDrawScale());
  // Changes the scale while the view is open, as when a window moves to another screen. The
  // bitmap's draw scale going from 1 to 2 shows that the @2x image replaced the first one.
  og.view->SetBackingScale(2.f);
  EXPECT_EQ(2.f, g->GetScreenScale());
  EXPECT_EQ(2, sw->GetBitmap().GetDrawScale());
  // One frame is 30 x 10 points at (3, 4), whichever image is loaded; only the renderer grows,
  // from 200 to 400 pixels.
  EXPECT_EQ(IRECT(3, 4, 33, 14), sw->GetRECT());
  EXPECT_EQ(400, g->GetRenderer()->PixelWidth());
}

TEST(IGraphicsContext, WritesTheFrameAsPNG)
{
  ScratchResources scratch;
  WriteStrip(scratch.Resources() / "BG.png", 200, 100, 1, {IColor(255, 10, 20, 30)});
  RecordingDelegate d;
  OpenGraphics og(d, 200, 100, 1.5f);
  og.g->AttachBackground("BG.png");
  ASSERT_TRUE(og.g->OnFrameTick());
  const std::string out = (scratch.Root() / "frame.png").string();
  ASSERT_TRUE(og.g->GetRenderer()->WritePNG(out));
  int w = 0, h = 0, n = 0;
  // Asks for four channels whatever the file holds, so px[0] is red and px[2] is blue. Their
  // different values, 10 and 30, would reveal swapped channels.
  stbi_uc* px = stbi_load(out.c_str(), &w, &h, &n, 4);
  ASSERT_NE(nullptr, px);
  // The file has the renderer's pixel size: 200 x 100 points at 1.5.
  EXPECT_EQ(300, w);
  EXPECT_EQ(150, h);
  EXPECT_EQ(10, px[0]);
  EXPECT_EQ(30, px[2]);
  stbi_image_free(px);
  // A path that cannot be opened is reported by the return value.
  EXPECT_FALSE(og.g->GetRenderer()->WritePNG("/no/such/dir/frame.png"));
}
