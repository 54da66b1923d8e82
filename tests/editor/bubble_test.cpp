// The value bubble as the editor's controls show it: text, size, placement and fade timing.
#include "EditorHarness.h"

#include "editor/BubbleActions.h"

namespace
{
using namespace edtest;
using Phase = IBubbleControl::EPhase;

// Drags a fader from its lowest value by the given share of its width.
void DragFromZero(Editor& ed, int idx, double share)
{
  const int param = ed.Control(idx)->GetParamIdx();
  ed.HostSet(param, 0.0);
  ed.Run(40);
  const float x = ed.CX(idx), y = ed.CY(idx);
  ed.Down(x, y);
  ed.Drag(x + float(share * ed.Control(idx)->GetRECT().W()), y);
}

// The parameter's value with its label, in a bubble of at least 80 x 40 centred above the control.
TEST(EditorBubble, ShowsTheValueAboveTheControl)
{
  Editor ed;
  DragFromZero(ed, EqFaderIdx(1), 8.5 / 24.0);
  EXPECT_EQ(ed.Bubble().GetText(), "-3.5 dB");
  const IRECT fader = ed.Control(EqFaderIdx(1))->GetRECT();
  const IRECT b = ed.Bubble().GetRECT();
  EXPECT_EQ(b, IRECT(fader.MW() - 40, fader.T - 40, fader.MW() + 40, fader.T));
  EXPECT_EQ(ed.Bubble().GetContentBounds(), IRECT(b.L + 15, b.T + 10, b.R - 15, b.B - 10));
  ed.Drag(ed.CX(EqFaderIdx(1)) + 200, ed.CY(EqFaderIdx(1)));
  EXPECT_EQ(ed.Bubble().GetText(), "12.0 dB") << "the text follows every drag step";
  ed.Up(ed.CX(EqFaderIdx(1)) + 200, ed.CY(EqFaderIdx(1)));

  ed.Wheel(ed.CX(kMixIdx), ed.CY(kMixIdx), 1);
  EXPECT_EQ(ed.Bubble().GetText(), "100 %");
  EXPECT_EQ(ed.Bubble().GetCaller(), ed.Control(kMixIdx));
  const IRECT mix = ed.Control(kMixIdx)->GetRECT();
  EXPECT_EQ(ed.Bubble().GetRECT(), IRECT(mix.MW() - 40, mix.T - 40, mix.MW() + 40, mix.T));
}

// A longer text widens the bubble around the control's centre; at the left edge nothing moves it.
TEST(EditorBubble, WidensSymmetricallyAndStaysAtTheEdges)
{
  Editor ed;
  ed.Click(ed.CX(kOversampleIdx), ed.CY(kOversampleIdx));
  const IRECT over = ed.Control(kOversampleIdx)->GetRECT();
  const IRECT b = ed.Bubble().GetRECT();
  EXPECT_EQ(ed.Bubble().GetText(), "Oversampling On");
  EXPECT_GT(b.W(), 80.f);
  EXPECT_FLOAT_EQ(b.MW(), over.MW());
  EXPECT_EQ(b.B, over.T);
  EXPECT_EQ(b.H(), 40.f);

  ed.Click(ed.CX(ModeSwitchIdx(1)), ed.CY(ModeSwitchIdx(1)));
  const IRECT mode = ed.Control(ModeSwitchIdx(1))->GetRECT();
  EXPECT_EQ(ed.Bubble().GetText(), "Saturator");
  EXPECT_FLOAT_EQ(ed.Bubble().GetRECT().MW(), mode.MW());
  EXPECT_LT(ed.Bubble().GetRECT().L, 0.f);
}

// Near the top of the editor the bubble goes below the control; the horizontal variant sits to the
// right, or to the left when it would pass the right edge less 15 points.
TEST(EditorBubble, FlipsBelowAtTheTopAndHorizontalPlacement)
{
  Editor ed;
  IControl* top = ed.UI().AttachControl(new IBKnobControl(
      100.f, 5.f, ed.UI().LoadBitmap("WFADER.png", 61, false, 0), 0, EDirection::Horizontal, 1.0));
  ShowBubbleVerticalActionFuncSTD(top);
  const IRECT t = top->GetRECT();
  EXPECT_EQ(ed.Bubble().GetRECT(), IRECT(t.MW() - 40, t.B, t.MW() + 40, t.B + 40));

  const IRECT eq = ed.Control(EqFaderIdx(1))->GetRECT();
  ShowBubbleHorizontalActionFuncSTD(ed.Control(EqFaderIdx(1)));
  EXPECT_EQ(ed.Bubble().GetRECT(), IRECT(eq.R, eq.MH() - 20, eq.R + 80, eq.MH() + 20));
  const IRECT mix = ed.Control(kMixIdx)->GetRECT();
  ShowBubbleHorizontalActionFuncSTD(ed.Control(kMixIdx));
  EXPECT_EQ(ed.Bubble().GetRECT(), IRECT(mix.L - 80, mix.MH() - 20, mix.L, mix.MH() + 20));

  // A caller bound to no parameter gets no bubble.
  ed.Run(3000);
  ShowBubbleVerticalActionFuncSTD(ed.Control(0));
  EXPECT_TRUE(ed.Bubble().IsHidden());
}

// Fades in over 200 ms to 0.95, stays at least 1000 ms and while the fader is held, then fades out
// over 200 ms; the bubble does not outlive the editor.
TEST(EditorBubble, FadeTiming)
{
  Editor ed;
  ed.Frame();
  const double t0 = ed.UI().GetTimeMs();
  ed.Click(ed.CX(ModeSwitchIdx(2)), ed.CY(ModeSwitchIdx(2)));
  auto runTo = [&](double t) { ed.Run(t0 + t - ed.UI().GetTimeMs()); };
  runTo(100);
  EXPECT_NEAR(ed.Bubble().GetOpacity(), 0.475, 0.95 * Editor::kFrameMs / 200);
  runTo(210);
  EXPECT_EQ(ed.Bubble().GetOpacity(), 0.95f);
  runTo(1190);
  EXPECT_EQ(ed.Bubble().GetPhase(), Phase::Shown);
  runTo(1600);
  EXPECT_TRUE(ed.Bubble().IsHidden());

  const double t1 = ed.UI().GetTimeMs();
  DragFromZero(ed, kInputIdx, 0.5);
  ed.Run(3000);
  EXPECT_EQ(ed.Bubble().GetPhase(), Phase::Shown) << "never fades while the fader is held";
  ed.Up(0, 0);
  ed.Run(200 + 200 + 2 * Editor::kFrameMs);
  EXPECT_TRUE(ed.Bubble().IsHidden());
  EXPECT_GT(ed.UI().GetTimeMs() - t1, 1200.0);

  ed.Click(ed.CX(kOversampleIdx), ed.CY(kOversampleIdx));
  ed.Close();
  ed.Open();
  EXPECT_TRUE(ed.Bubble().IsHidden());
  EXPECT_EQ(ed.Bubble().GetText(), "");
}
} // namespace
