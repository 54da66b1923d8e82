// The kit's bitmap controls through the headless view: frame choice, switch steps and double-clicks,
// fader drag, Shift and wheel, hit test and mouse-over, values from the delegate, value entry.
#include "igraphics_fixture.h"

using namespace igtest;

// Checks how a control's value becomes a frame and how mouse input becomes a value. The
// KitControls tests send presses, drags and wheel steps through the open view, which finds the
// control under the point, and then read the control's value and the delegate's event log. In that
// log B, V and E stand for the begin, value and end calls, each followed by the parameter index,
// so "B1 V1 E1 " is one complete gesture on the fader. Values set directly or sent by the delegate
// open no gesture.
TEST(IBitmapBase, FrameChoice)
{
  struct Case
  {
    double v;
    int n, frame;
  };
  // The frame is 1 plus the value times (frames - 1), rounded to nearest: 0.008 x 60 = 0.48 stays
  // on frame 1, while 0.01 x 60 = 0.6 moves to frame 2. Values beyond 0 to 1 stop at the end
  // frames, and NaN or a count below 2 gives frame 1.
  const Case cases[] = {{0.0, 61, 1},  {0.008, 61, 1}, {0.01, 61, 2},        {0.5, 61, 31}, {1.0, 61, 61},
                        {1.5, 61, 61}, {-0.2, 61, 1},  {0.49, 2, 1},         {0.5, 2, 2},   {1.0, 2, 2},
                        {0.7, 1, 1},   {0.7, 0, 1},    {std::nan(""), 61, 1}};
  for (const Case& c : cases)
    EXPECT_EQ(c.frame, IBitmapBase::FrameForValue(c.v, c.n)) << c.v << " of " << c.n;
}

// A context with a 2-frame switch (param 0), a 61-frame fader (param 1, 100 points wide) and
// a missing-image fader (param 2), over a 200 x 100 background.
class KitControls : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // The images must exist before LoadBitmap is called below. NONE.png is deliberately not
    // written.
    WriteStrip(scratch.Resources() / "BG.png", 200, 100, 1, {COLOR_GRAY});
    WriteStrip(scratch.Resources() / "SW.png", 20, 10, 2, {COLOR_RED, COLOR_WHITE});
    WriteStrip(scratch.Resources() / "FADER.png", 100, 10, 61, {COLOR_WHITE});
    og = std::make_unique<OpenGraphics>(d);
    g = og->g.get();
    // Attaching order fixes the list indices the tests use: background 0, switch 1, fader 2,
    // missing-image fader 3. They differ from the parameter indices, which are 0, 1 and 2 for the
    // last three.
    g->AttachBackground("BG.png");
    g->EnableMouseOver(true);
    sw = g->AttachControl(new IBSwitchControl(10, 10, g->LoadBitmap("SW.png", 2), 0));
    knob = g->AttachControl(
        new IBKnobControl(50, 50, g->LoadBitmap("FADER.png", 61), 1, EDirection::Horizontal, 1.0));
    missing =
        g->AttachControl(new IBKnobControl(5, 80, g->LoadBitmap("NONE.png", 61), 2, EDirection::Horizontal));
  }

  // Declaration order matters: og is destroyed first, then the delegate it refers to, and the
  // scratch folder last.
  ScratchResources scratch;
  RecordingDelegate d;
  std::unique_ptr<OpenGraphics> og;
  IGraphicsMac* g = nullptr;
  IControl *sw = nullptr, *knob = nullptr, *missing = nullptr;
};

TEST_F(KitControls, RectanglesAreOneFrameAtThePosition)
{
  EXPECT_EQ(IRECT(0, 0, 200, 100), g->GetBackgroundControl()->GetRECT());
  EXPECT_EQ(IRECT(10, 10, 30, 20), sw->GetRECT());
  EXPECT_EQ(IRECT(50, 50, 150, 60), knob->GetRECT());
  // Without an image the frame size is zero, which leaves an empty rectangle at the position.
  EXPECT_EQ(IRECT(5, 80, 5, 80), missing->GetRECT());
}

TEST_F(KitControls, SwitchClickStepsAndWrapsWithMatchedGestures)
{
  std::vector<double> seen;
  for (int i = 0; i < 3; ++i)
  {
    og->view->MouseDown(15, 15, 1);
    og->view->MouseUp(15, 15);
    seen.push_back(sw->GetValue());
  }
  EXPECT_EQ((std::vector<double>{1.0, 0.0, 1.0}), seen);
  // Every click is a whole gesture with one value in it.
  EXPECT_EQ("B0 V0 E0 B0 V0 E0 B0 V0 E0 ", d.Events());
}

// Makes the base class usable without a bitmap, so the number of states can be passed directly.
struct PlainSwitch : ISwitchControlBase
{
  using ISwitchControlBase::ISwitchControlBase;
  void Draw(IGraphics&) override {}
};

TEST_F(KitControls, SwitchStepDependsOnFrameCount)
{
  struct Case
  {
    int states;
    std::vector<double> values;
  };
  // The step is 1 / (states - 1), and a step past 1 wraps to 0: three states give 0.5, 1, 0.
  // Counts of 1 and 0 act like two states, since the formula has no usable step for them.
  const Case cases[] = {{3, {0.5, 1.0, 0.0}}, {1, {1.0, 0.0, 1.0}}, {0, {1.0, 0.0, 1.0}}};
  for (const Case& c : cases)
  {
    // It has no parameter and no context, so the presses are made by direct calls.
    PlainSwitch s(IRECT(0, 0, 1, 1), kNoParameter, nullptr, c.states);
    std::vector<double> seen;
    for (int i = 0; i < 3; ++i)
    {
      s.OnMouseDown(0, 0, IMouseMod());
      seen.push_back(s.GetValue());
    }
    EXPECT_EQ(c.values, seen) << c.states << " states";
  }
}

TEST_F(KitControls, DoubleAndTripleClickOnSwitchArePresses)
{
  const std::pair<int, double> cases[] = {{2, 0.0}, {3, 1.0}, {4, 0.0}};
  for (const auto& [clicks, expected] : cases)
  {
    sw->SetValue(0.0);
    d.events.clear();
    // The click count rises with each press, as a platform reports a rapid series. From 0 the
    // value alternates 1, 0, 1, 0, so an even number of clicks ends at 0.
    for (int c = 1; c <= clicks; ++c)
    {
      og->view->MouseDown(15, 15, c);
      og->view->MouseUp(15, 15);
    }
    EXPECT_EQ(expected, sw->GetValue()) << clicks << " clicks";
    int begins = 0, ends = 0;
    for (auto& e : d.events) begins += e.first == 'B', ends += e.first == 'E';
    EXPECT_EQ(clicks, begins);
    EXPECT_EQ(clicks, ends);
  }
}

TEST_F(KitControls, FaderDragByItsWidthCoversTheRangeAndClamps)
{
  struct Case
  {
    bool shift, ctrl;
    std::vector<std::pair<float, double>> steps; // drag to x, value after
  };
  // The fader is 100 points wide, so 50 points of travel add 0.5. Movement adds to the clamped
  // value: after overshooting to 200, going back 10 points gives 0.9 at once, without first
  // retracing the overshoot. Shift or Ctrl makes the drag ten times finer, so 100 points add 0.1.
  const Case cases[] = {
      {false, false, {{100, 0.5}, {150, 1.0}, {200, 1.0}, {190, 0.9}, {0, 0.0}}},
      {true, false, {{150, 0.1}}},
      {false, true, {{150, 0.1}}},
  };
  for (const Case& c : cases)
  {
    knob->SetValue(0.0);
    og->view->MouseDown(50, 55, 1, Left(c.shift, c.ctrl));
    EXPECT_TRUE(og->view->IsCursorHidden());
    for (const auto& [x, v] : c.steps)
    {
      og->view->MouseDragged(x, 55, Left(c.shift, c.ctrl));
      EXPECT_NEAR(v, knob->GetValue(), 1e-9) << "x " << x << " shift " << c.shift << " ctrl " << c.ctrl;
    }
    og->view->MouseUp(0, 55);
    EXPECT_FALSE(og->view->IsCursorHidden());
  }
}

TEST_F(KitControls, FaderPressWithoutDragSendsNoValue)
{
  og->view->MouseDown(60, 55, 1);
  og->view->MouseUp(60, 55);
  // Pressing does not jump the value to the pointer; the gesture opens and closes with no value
  // between.
  EXPECT_EQ("B1 E1 ", d.Events());
}

TEST_F(KitControls, WheelStepsAreGesturesOfTheirOwn)
{
  struct Case
  {
    IMouseMod mod;
    float delta;
    double from, to;
  };
  // One wheel unit is 0.01, or 0.001 with Shift (third argument) or Ctrl (fourth). So -3 takes 0.5
  // to 0.47, and steps past either end stop at 0 or 1.
  const Case cases[] = {{IMouseMod(), 1.f, 0.5, 0.51},
                        {IMouseMod(), -3.f, 0.5, 0.47},
                        {IMouseMod(false, false, true), 1.f, 0.5, 0.501},
                        {IMouseMod(false, false, false, true), 2.f, 0.5, 0.502},
                        {IMouseMod(), 5.f, 0.99, 1.0},
                        {IMouseMod(), -5.f, 0.01, 0.0}};
  for (const Case& c : cases)
  {
    knob->SetValue(c.from);
    d.events.clear();
    og->view->ScrollWheel(60, 55, c.delta, c.mod);
    EXPECT_NEAR(c.to, knob->GetValue(), 1e-12);
    EXPECT_EQ("B1 V1 E1 ", d.Events());
  }
}

TEST_F(KitControls, DoubleClickOnFaderChangesNothingAndDropsTheDrag)
{
  knob->SetValue(0.3);
  og->view->MouseDown(60, 55, 1);
  og->view->MouseUp(60, 55);
  // Drops the first click's B1 E1, so that the empty log below speaks for the second press alone.
  d.events.clear();
  og->view->MouseDown(60, 55, 2);
  // A hidden cursor would mean that a drag had begun.
  EXPECT_FALSE(og->view->IsCursorHidden());
  og->view->MouseDragged(140, 55);
  og->view->MouseUp(140, 55);
  EXPECT_EQ(0.3, knob->GetValue());
  EXPECT_EQ("", d.Events());
  EXPECT_EQ(0, knob->GetPromptCount());
  // The next press drags again.
  og->view->MouseDown(60, 55, 1);
  og->view->MouseDragged(70, 55);
  EXPECT_NEAR(0.4, knob->GetValue(), 1e-9);
}

TEST_F(KitControls, PromptStopsAtDisabledEntryMissingParameterOrNegativeIndex)
{
  // Three ways to be turned away: entry is disabled on this fader, the index is negative, and the
  // background has no parameter.
  knob->PromptUserInput(0);
  knob->PromptUserInput(-1);
  g->GetBackgroundControl()->PromptUserInput(0);
  EXPECT_EQ(0, knob->GetPromptCount());
  EXPECT_EQ(0, g->GetBackgroundControl()->GetPromptCount());
  EXPECT_EQ(0, knob->GetValIdxForPos(0, 0));
}

TEST_F(KitControls, HitTestSkipsDisabledHiddenAndMouseIgnoring)
{
  // An overlapping switch on top of the fader at (60, 52).
  IControl* top = g->AttachControl(new IBSwitchControl(55, 50, g->LoadBitmap("SW.png", 2), 3));
  // The switch is attached last, so it is on top and wins the hit test while it is eligible.
  const int topIdx = g->NControls() - 1, knobIdx = 2;
  struct Case
  {
    bool disabled, hidden, ignore;
    int expected;
  };
  // One flag is set at a time; when the switch is passed over, the search goes on to the fader
  // below it.
  const Case cases[] = {{false, false, false, topIdx},
                        {true, false, false, knobIdx},
                        {false, true, false, knobIdx},
                        {false, false, true, knobIdx}};
  for (const Case& c : cases)
  {
    top->SetDisabled(c.disabled);
    top->Hide(c.hidden);
    top->SetIgnoreMouse(c.ignore);
    EXPECT_EQ(c.expected, g->GetMouseControlIdx(60, 52));
  }
  // Half-open rectangles: the right and bottom edges are outside.
  EXPECT_EQ(knobIdx, g->GetMouseControlIdx(50, 50));
  // x = 150 is the fader's right edge, so the background at index 0 is hit instead.
  EXPECT_EQ(0, g->GetMouseControlIdx(150, 55));
  EXPECT_EQ(0, g->GetMouseControlIdx(60, 60));
  // The background takes presses but never mouse-over; outside everything is nothing.
  EXPECT_EQ(0, g->GetMouseControlIdx(190, 5));
  // The third argument asks for mouse-over rather than a press.
  EXPECT_EQ(-1, g->GetMouseControlIdx(190, 5, true));
  EXPECT_EQ(-1, g->GetMouseControlIdx(250, 5));
}

TEST_F(KitControls, DisabledControlIsDrawnAtQuarterOpacityAndFollowsItsParameter)
{
  // The argument is a parameter index: parameter 1 is the fader, while the switch at list index 1
  // stays enabled.
  g->DisableControl(1, true);
  EXPECT_TRUE(knob->IsDisabled());
  EXPECT_EQ(0.25f, knob->GetBlend());
  EXPECT_FALSE(sw->IsDisabled());
  // Disabling stops the mouse but not values from the delegate.
  knob->SetValueFromDelegate(0.7);
  EXPECT_EQ(0.7, knob->GetValue());
  ASSERT_TRUE(g->OnFrameTick());
  // White fader frame over grey background at 0.25: 127 + 0.25 (255 - 127) = 159.
  const IColor px = g->GetRenderer()->GetPixel(100, 55);
  EXPECT_NEAR(159, px.R, 2);
  g->DisableControl(1, false);
  EXPECT_EQ(1.f, knob->GetBlend());
  ASSERT_TRUE(g->OnFrameTick());
  EXPECT_EQ(255, g->GetRenderer()->GetPixel(100, 55).R);
}

TEST_F(KitControls, ValueFromDelegateIgnoredWhileHeld)
{
  og->view->MouseDown(60, 55, 1);
  // Arrives between press and release, so it is not taken and cannot pull the fader from under the
  // user's hand. The test sends it again after the release.
  knob->SetValueFromDelegate(0.9);
  EXPECT_EQ(0.0, knob->GetValue());
  og->view->MouseUp(60, 55);
  knob->SetValueFromDelegate(0.9);
  EXPECT_EQ(0.9, knob->GetValue());
  EXPECT_EQ("B1 E1 ", d.Events()); // no value sent back, no action
}

TEST_F(KitControls, SetDirtyRunsActionOnlyWhenAsked)
{
  int actions = 0;
  knob->SetActionFunction([&](IControl*) { ++actions; });
  knob->SetValue(1.7);
  knob->SetDirty(false);
  EXPECT_EQ(1.0, knob->GetValue());
  EXPECT_EQ(0, actions);
  knob->SetValue(-0.5);
  knob->SetDirty(true);
  EXPECT_EQ(0.0, knob->GetValue());
  EXPECT_EQ(1, actions);
  // Only SetDirty(true) sends a value and runs the action. There is no B or E, as no gesture was
  // made.
  EXPECT_EQ("V1 ", d.Events());
}

TEST_F(KitControls, HostMayTakeThePress)
{
  // Matches the switch's parameter, so the delegate's answer to the offered press is true and the
  // switch never steps. The default of -2 matches none of the parameters here.
  d.hostTakes = 0;
  og->view->MouseDown(15, 15, 1);
  og->view->MouseUp(15, 15);
  EXPECT_EQ(0.0, sw->GetValue());
  EXPECT_EQ("", d.Events());
}

TEST_F(KitControls, MissingImageControlIgnoresEverything)
{
  // 2 + 1 is this control's list index. Its empty rectangle contains no point, so the handlers are
  // called directly below.
  EXPECT_NE(2 + 1, g->GetMouseControlIdx(5, 80));
  missing->OnMouseDown(5, 80, IMouseMod());
  missing->OnMouseDrag(50, 80, 45, 0, IMouseMod());
  EXPECT_EQ(0.0, missing->GetValue());
  EXPECT_TRUE(g->OnFrameTick()); // draws nothing for it, and does not fail
}

TEST_F(KitControls, MouseOverEntersAndLeavesButNeverTheBackground)
{
  og->view->MouseMoved(60, 55);
  EXPECT_EQ(knob, g->GetMouseOverControl());
  EXPECT_TRUE(knob->GetMouseIsOver());
  og->view->MouseMoved(190, 90);
  EXPECT_EQ(nullptr, g->GetMouseOverControl());
  EXPECT_FALSE(knob->GetMouseIsOver());
  // A disabled control is passed over for mouse-over as it is for presses.
  g->DisableControl(1, true);
  og->view->MouseMoved(60, 55);
  EXPECT_EQ(nullptr, g->GetMouseOverControl());
}

TEST_F(KitControls, RightClickDoesNothing)
{
  og->view->RightMouseDown(15, 15);
  og->view->MouseUp(15, 15);
  EXPECT_EQ(0.0, sw->GetValue());
  EXPECT_EQ("", d.Events());
}
