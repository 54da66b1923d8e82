// The value bubble: size from the measured text and the minimum box, placement above, below at the
// top edge and beside, and the fade timing on the main run loop's clock.
#include "igraphics_fixture.h"

using namespace igtest;
using Phase = IBubbleControl::EPhase;

// A window with a bubble and two horizontal faders, 100 x 10 each: one at y 50 with room above it,
// one at y 20 without.
class Bubble : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // The image has to be on disk before the LoadBitmap calls below.
    WriteStrip(scratch.Resources() / "FADER.png", 100, 10, 61, {COLOR_WHITE});
    og = std::make_unique<OpenGraphics>(d);
    g = og->g.get();
    g->AttachBubbleControl(DEFAULT_TEXT);
    bubble = g->GetBubbleControl();
    fader = g->AttachControl(
        new IBKnobControl(50, 50, g->LoadBitmap("FADER.png", 61), 0, EDirection::Horizontal));
    top = g->AttachControl(
        new IBKnobControl(50, 20, g->LoadBitmap("FADER.png", 61), 1, EDirection::Horizontal));
  }
  // Anchors the bubble at the middle of the control's top edge, with 50 x 20 as the smallest
  // content box.
  void ShowAbove(IControl* c, const char* text)
  {
    g->ShowBubbleControl(c, c->GetRECT().MW(), c->GetRECT().T, text, EDirection::Vertical,
                         IRECT(0, 0, 50, 20));
  }

  // Members are destroyed in reverse order, so the window goes before the delegate and the folder
  // it uses. g is borrowed from og.
  ScratchResources scratch;
  RecordingDelegate d;
  std::unique_ptr<OpenGraphics> og;
  IGraphicsMac* g = nullptr;
  IBubbleControl* bubble = nullptr;
  IControl *fader = nullptr, *top = nullptr;
};

TEST_F(Bubble, StartsHiddenAndIgnoresTheMouse)
{
  EXPECT_EQ(Phase::Hidden, bubble->GetPhase());
  EXPECT_TRUE(bubble->GetIgnoreMouse());
  EXPECT_EQ(1, g->NBubbleControls());
  EXPECT_EQ(2, g->NControls()); // the bubble is not in the control list
}

TEST_F(Bubble, PlacementAboveBelowAndBeside)
{
  struct Case
  {
    IControl* caller;
    EDirection dir;
    IRECT expected;
  };
  // Without the font the content is the minimum 50 x 20 box, the bubble 80 x 40.
  const Case cases[] = {
      {nullptr, EDirection::Vertical, IRECT(60, 10, 140, 50)},    // above the fader
      {nullptr, EDirection::Vertical, IRECT(60, 30, 140, 70)},    // flipped below the top fader
      {nullptr, EDirection::Horizontal, IRECT(150, 35, 230, 75)}, // would pass right - 15: left of it
  };
  // The anchor is (100, 50): 80 wide around 100 gives 60 to 140, and 40 high above 50 gives 10 to
  // 50. The content lies 15 inside the sides and 10 inside the top and bottom.
  ShowAbove(fader, "-3.5 dB");
  EXPECT_EQ(cases[0].expected, bubble->GetRECT());
  EXPECT_EQ(IRECT(75, 20, 125, 40), bubble->GetContentBounds());
  // Above this fader the bubble would start at 20 - 40 = -20, so it hangs from the lower edge at
  // 30 instead.
  ShowAbove(top, "-3.5 dB");
  EXPECT_EQ(cases[1].expected, bubble->GetRECT());
  // To the right there is no room, so the bubble ends at the fader's left edge: 50 - 80 = -30. The
  // negative position is kept.
  g->ShowBubbleControl(fader, fader->GetRECT().R, fader->GetRECT().MH(), "x", EDirection::Horizontal,
                       IRECT(0, 0, 50, 20));
  EXPECT_EQ(IRECT(-30, 35, 50, 75), bubble->GetRECT());
  // From 60 the bubble ends at 140 and fits, so it stays to the right of the anchor.
  g->ShowBubbleControl(fader, 60, 55, "x", EDirection::Horizontal, IRECT(0, 0, 50, 20));
  EXPECT_EQ(IRECT(60, 35, 140, 75), bubble->GetRECT());
  // Nothing corrects the left or right edge in the vertical direction.
  g->ShowBubbleControl(fader, 10, 50, "x", EDirection::Vertical, IRECT(0, 0, 50, 20));
  EXPECT_EQ(IRECT(-30, 10, 50, 50), bubble->GetRECT());
  EXPECT_EQ("x", bubble->GetText());
}

TEST_F(Bubble, LongTextWidensSymmetricallyWithTheFont)
{
  if (!fs::exists(kFontPath)) GTEST_SKIP() << "font not installed";
  // The font has to be in the resource folder before LoadFont looks for it.
  fs::copy_file(kFontPath, scratch.Resources() / "Roboto-Regular.ttf");
  ASSERT_TRUE(g->LoadFont("Roboto-Regular", "Roboto-Regular.ttf"));
  ShowAbove(fader, "-3.5 dB");
  EXPECT_EQ(80.f, bubble->GetRECT().W());
  EXPECT_EQ(40.f, bubble->GetRECT().H());
  const char* longText = "Oversampling Off";
  const float w = g->MeasureText(DEFAULT_TEXT, longText).W();
  // Without this the width check would prove nothing, as the minimum box would decide the size.
  ASSERT_GT(w, 50.f);
  ShowAbove(fader, longText);
  // Measured width plus 15 on each side; the centre stays at the anchor, 100.
  EXPECT_FLOAT_EQ(w + 30.f, bubble->GetRECT().W());
  EXPECT_FLOAT_EQ(100.f, bubble->GetRECT().MW());
  EXPECT_EQ(40.f, bubble->GetRECT().H());
}

TEST_F(Bubble, FadeTimingWithoutHold)
{
  const double t0 = g->GetTimeMs();
  ShowAbove(fader, "a");
  struct Step
  {
    double at;
    Phase phase;
    float opacity;
  };
  // The opacity rises to 0.95 in 200 ms, holds for 1000 ms and falls in another 200 ms. Half way
  // through either fade it is 0.475, and the steps at 1199 and 1200 pin down where the hold ends.
  const Step steps[] = {{100, Phase::FadingIn, 0.475f},   {200, Phase::Shown, 0.95f},
                        {1199, Phase::Shown, 0.95f},      {1200, Phase::FadingOut, 0.95f},
                        {1300, Phase::FadingOut, 0.475f}, {1400, Phase::Hidden, 0.f}};
  for (const Step& s : steps)
  {
    bubble->AnimateBubble(t0 + s.at);
    EXPECT_EQ(s.phase, bubble->GetPhase()) << s.at;
    EXPECT_NEAR(s.opacity, bubble->GetOpacity(), 1e-4) << s.at;
  }
}

TEST_F(Bubble, StaysWhileTheCallerIsHeldCheckedEvery200ms)
{
  // The point lies inside the fader, which is then the held control.
  og->view->MouseDown(60, 55, 1);
  const double t0 = g->GetTimeMs();
  ShowAbove(fader, "a");
  // The hold would end at 1200, but the mouse is down, so the bubble looks again at 1400 and then
  // at 1600.
  for (double at : {200.0, 1200.0, 1400.0, 1500.0})
  {
    bubble->AnimateBubble(t0 + at);
    EXPECT_EQ(Phase::Shown, bubble->GetPhase()) << at;
  }
  og->view->MouseUp(60, 55);
  // Releasing the mouse does not start the fade by itself: it waits for the check at 1600 and then
  // takes the usual 200 ms.
  bubble->AnimateBubble(t0 + 1599);
  EXPECT_EQ(Phase::Shown, bubble->GetPhase());
  bubble->AnimateBubble(t0 + 1600);
  EXPECT_EQ(Phase::FadingOut, bubble->GetPhase());
  bubble->AnimateBubble(t0 + 1800);
  EXPECT_EQ(Phase::Hidden, bubble->GetPhase());
}

TEST_F(Bubble, CallWhileVisibleReplacesTextAndPositionAndKeepsTheFade)
{
  const double t0 = g->GetTimeMs();
  ShowAbove(fader, "a");
  bubble->AnimateBubble(t0 + 100);
  ShowAbove(top, "b"); // visible: replaced at once, the fade goes on
  EXPECT_EQ("b", bubble->GetText());
  EXPECT_EQ(IRECT(60, 30, 140, 70), bubble->GetRECT());
  // Still counted from the first call: shown at 200, and at 1300 half way through the fade that
  // began at 1200.
  bubble->AnimateBubble(t0 + 200);
  EXPECT_EQ(Phase::Shown, bubble->GetPhase());
  bubble->AnimateBubble(t0 + 1300);
  ASSERT_EQ(Phase::FadingOut, bubble->GetPhase());
  EXPECT_NEAR(0.475f, bubble->GetOpacity(), 1e-4);
}

TEST_F(Bubble, FadesThroughTheViewsFrameTimer)
{
  ShowAbove(fader, "-3.5 dB");
  // Only the run loop moves here, so the window's own timer has to drive the bubble. After 100 +
  // 1200 = 1300 ms it is fading out.
  iplug::RunLoop::Main().Advance(100);
  EXPECT_EQ(Phase::FadingIn, bubble->GetPhase());
  EXPECT_GT(bubble->GetOpacity(), 0.f);
  iplug::RunLoop::Main().Advance(1200);
  EXPECT_EQ(Phase::FadingOut, bubble->GetPhase());
  // A call while it fades out shows it again.
  ShowAbove(fader, "-3.0 dB");
  EXPECT_EQ(Phase::FadingIn, bubble->GetPhase());
  iplug::RunLoop::Main().Advance(250);
  EXPECT_EQ(Phase::Shown, bubble->GetPhase());
  // 250 + 1400 = 1650 ms after the second call, past the 1400 ms a full cycle takes.
  iplug::RunLoop::Main().Advance(1400);
  EXPECT_EQ(Phase::Hidden, bubble->GetPhase());
}

TEST_F(Bubble, WithoutBubbleControlNothingIsShown)
{
  // A second window is needed because SetUp has already attached a bubble to the first. Here the
  // call must simply do nothing.
  RecordingDelegate d2;
  IGraphicsMac g2(d2, 100, 100, 60, 1.f);
  IControl* c = g2.AttachControl(new IBKnobControl(0, 0, IBitmap(), 0));
  g2.ShowBubbleControl(c, 0, 0, "x", EDirection::Vertical, IRECT(0, 0, 50, 20));
  EXPECT_EQ(0, g2.NBubbleControls());
}
