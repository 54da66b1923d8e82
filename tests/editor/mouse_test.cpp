// The editor under the mouse: switches, faders, the overlapping faders of a band following its
// mode, double and triple clicks, and host changes meeting a held control.
#include "EditorHarness.h"

namespace
{
using namespace edtest;
using Request = HostDouble::Request;

std::string Id(int paramIdx)
{
  return std::to_string(paramIdx + 1);
}

struct SwitchCase
{
  int idx, param;
  double before;
  const char* bubbleOn;  // shown when the click turns it to 1; "" for none
  const char* bubbleOff; // shown when it turns back to 0
};

class SwitchClick : public testing::TestWithParam<SwitchCase>
{
};

// Each press toggles the switch and its parameter through one touch, value and release; only the
// mode and oversampling switches show their new state in the bubble.
TEST_P(SwitchClick, TogglesWithItsBubble)
{
  const SwitchCase& c = GetParam();
  Editor ed;
  ed.Frame();
  for (int click = 1; click <= 3; ++click)
  {
    SCOPED_TRACE("click " + std::to_string(click));
    ed.host.mRequests.clear();
    ed.Click(ed.CX(c.idx), ed.CY(c.idx));
    const double expected = click % 2 ? 1.0 - c.before : c.before;
    EXPECT_EQ(ed.Control(c.idx)->GetValue(), expected);
    EXPECT_EQ(ed.Param(c.param), expected);
    ASSERT_EQ(ed.host.mRequests.size(), 3u);
    EXPECT_EQ(ed.host.mRequests[0].kind, Request::kTouch);
    EXPECT_EQ(ed.host.mRequests[1].kind, Request::kSetValue);
    EXPECT_EQ(ed.host.mRequests[1].value, expected);
    EXPECT_EQ(ed.host.mRequests[2].kind, Request::kRelease);
    for (const Request& r : ed.host.mRequests) EXPECT_EQ(r.id, Id(c.param));
    const std::string text = expected == 1.0 ? c.bubbleOn : c.bubbleOff;
    if (text.empty())
      EXPECT_TRUE(ed.Bubble().IsHidden());
    else
    {
      EXPECT_FALSE(ed.Bubble().IsHidden());
      EXPECT_EQ(ed.Bubble().GetText(), text);
      EXPECT_EQ(ed.Bubble().GetCaller(), ed.Control(c.idx));
    }
    ed.Run(3000);
    EXPECT_TRUE(ed.Bubble().IsHidden());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Editor, SwitchClick,
    testing::Values(SwitchCase{kMainIdx, 33, 1.0, "", ""}, SwitchCase{OnSwitchIdx(1), 34, 1.0, "", ""},
                    SwitchCase{OnSwitchIdx(10), 43, 1.0, "", ""},
                    SwitchCase{ModeSwitchIdx(1), 23, 0.0, "Saturator", "Equalizer"},
                    SwitchCase{ModeSwitchIdx(10), 32, 0.0, "Saturator", "Equalizer"},
                    SwitchCase{kOversampleIdx, 44, 0.0, "Oversampling On", "Oversampling Off"}));

struct MultiClickCase
{
  int idx, param, clicks;
  double before, after;
  const char* bubble; // after the last press; "" for none
};

class SwitchMultiClick : public testing::TestWithParam<MultiClickCase>
{
};

// The second press of a double-click is one more press, so a double-click leaves a switch as it
// was and a triple click toggles it.
TEST_P(SwitchMultiClick, EveryPressToggles)
{
  const MultiClickCase& c = GetParam();
  Editor ed;
  ed.Frame();
  ed.host.mRequests.clear();
  ed.MultiClick(ed.CX(c.idx), ed.CY(c.idx), c.clicks);
  EXPECT_EQ(ed.Control(c.idx)->GetValue(), c.after);
  EXPECT_EQ(ed.Param(c.param), c.after);
  int touches = 0, values = 0, releases = 0;
  for (const Request& r : ed.host.mRequests)
    (r.kind == Request::kTouch ? touches : r.kind == Request::kSetValue ? values : releases)++;
  EXPECT_EQ(values, c.clicks);
  EXPECT_EQ(touches, releases);
  EXPECT_EQ(ed.Bubble().IsHidden(), std::string(c.bubble).empty());
  if (*c.bubble)
  {
    EXPECT_EQ(ed.Bubble().GetText(), c.bubble);
  }
}

INSTANTIATE_TEST_SUITE_P(Editor, SwitchMultiClick,
                         testing::Values(MultiClickCase{kMainIdx, 33, 2, 1.0, 1.0, ""},
                                         MultiClickCase{OnSwitchIdx(5), 38, 3, 1.0, 0.0, ""},
                                         MultiClickCase{ModeSwitchIdx(3), 25, 2, 0.0, 0.0, "Equalizer"},
                                         MultiClickCase{ModeSwitchIdx(3), 25, 3, 0.0, 1.0, "Saturator"},
                                         MultiClickCase{kOversampleIdx, 44, 2, 0.0, 0.0, "Oversampling Off"},
                                         MultiClickCase{kOversampleIdx, 44, 3, 0.0, 1.0, "Oversampling On"}));

class FaderDrag : public testing::TestWithParam<int>
{
};

// A drag across the fader's own width covers the range (ten widths with Shift or Control), travel
// beyond the end is not remembered, and the cursor hides from press to release.
TEST_P(FaderDrag, WidthCoversTheRange)
{
  const int idx = GetParam();
  Editor ed;
  IControl* fader = ed.Control(idx);
  const int param = fader->GetParamIdx();
  const float w = fader->GetRECT().W(), x = ed.CX(idx), y = ed.CY(idx);
  ASSERT_GT(w, 0.f);
  ed.HostSet(param, 0.0);
  ed.Run(40);
  ASSERT_EQ(fader->GetValue(), 0.0);

  ed.Down(x, y);
  EXPECT_TRUE(ed.View().IsCursorHidden());
  EXPECT_TRUE(ed.Bubble().IsHidden()) << "a press without a drag shows no bubble";
  ed.Drag(x + w, y);
  EXPECT_DOUBLE_EQ(fader->GetValue(), 1.0);
  EXPECT_DOUBLE_EQ(ed.Param(param), 1.0);
  EXPECT_FALSE(ed.Bubble().IsHidden());
  ed.Drag(x + w + 40, y);
  EXPECT_DOUBLE_EQ(fader->GetValue(), 1.0);
  ed.Drag(x + w + 40 - w / 4, y);
  EXPECT_NEAR(fader->GetValue(), 0.75, 1e-6);
  ed.Up(x + w + 40 - w / 4, y);
  EXPECT_FALSE(ed.View().IsCursorHidden());

  for (IMouseMod mod : {IMouseMod(true, false, true), IMouseMod(true, false, false, true)})
  {
    ed.HostSet(param, 0.0);
    ed.Run(40);
    ed.Down(x, y);
    ed.Drag(x + w, y, mod);
    EXPECT_NEAR(fader->GetValue(), 0.1, 1e-6);
    ed.Up(x + w, y);
  }
}

INSTANTIATE_TEST_SUITE_P(Editor, FaderDrag,
                         testing::Values(EqFaderIdx(1), EqFaderIdx(10), kInputIdx, kMixIdx));

struct WheelCase
{
  IMouseMod mod;
  float d;
  double step;
};

class FaderWheel : public testing::TestWithParam<WheelCase>
{
};

TEST_P(FaderWheel, StepsByTheUnit)
{
  const WheelCase& c = GetParam();
  Editor ed;
  const int idx = kOutputIdx;
  ed.host.mRequests.clear();
  ed.Wheel(ed.CX(idx), ed.CY(idx), c.d, c.mod);
  EXPECT_NEAR(ed.Control(idx)->GetValue(), 0.5 + c.d * c.step, 1e-9);
  EXPECT_NEAR(ed.Param(21), 0.5 + c.d * c.step, 1e-9);
  EXPECT_FALSE(ed.Bubble().IsHidden());
  ASSERT_EQ(ed.host.mRequests.size(), 3u);
  EXPECT_EQ(ed.host.mRequests.front().kind, Request::kTouch);
  EXPECT_EQ(ed.host.mRequests.back().kind, Request::kRelease);
}

INSTANTIATE_TEST_SUITE_P(Editor, FaderWheel,
                         testing::Values(WheelCase{IMouseMod(), 1.f, 0.01},
                                         WheelCase{IMouseMod(), -3.f, 0.01},
                                         WheelCase{IMouseMod(false, false, true), 1.f, 0.001},
                                         WheelCase{IMouseMod(false, false, false, true), -2.f, 0.001}));

struct BandCase
{
  int band;
  double mode;
};

class BandMode : public testing::TestWithParam<BandCase>
{
};

// The mode switch's value picks the enabled fader on the next frame; the mouse reaches the
// enabled one where they overlap and passes the disabled one over elsewhere. No value changes.
TEST_P(BandMode, EnabledFaderTakesTheMouse)
{
  const BandCase& c = GetParam();
  Editor ed;
  IControl* eq = ed.Control(EqFaderIdx(c.band));
  IControl* sat = ed.Control(SatFaderIdx(c.band));
  ed.Frame();
  EXPECT_TRUE(sat->IsDisabled());
  EXPECT_FALSE(eq->IsDisabled());

  ed.Control(ModeSwitchIdx(c.band))->SetValue(c.mode);
  ed.Frame();
  const bool eqOn = c.mode != 1.0, satOn = c.mode != 0.0;
  EXPECT_EQ(eq->IsDisabled(), !eqOn);
  EXPECT_EQ(sat->IsDisabled(), !satOn);
  EXPECT_EQ(eq->GetBlend(), eqOn ? 1.f : 0.25f);
  EXPECT_EQ(sat->GetBlend(), satOn ? 1.f : 0.25f);
  for (int p = 0; p < 45; ++p) EXPECT_EQ(ed.Param(p), ed.Plug().GetParam(p)->GetDefault(true)) << p;

  const float y0 = BandY(c.band);
  // In both rectangles, in the E fader's alone (top strip) and in the S fader's alone (bottom strip).
  EXPECT_EQ(ed.UI().GetMouseControlIdx(150, y0 + 10), satOn ? SatFaderIdx(c.band) : EqFaderIdx(c.band));
  EXPECT_EQ(ed.UI().GetMouseControlIdx(150, y0 - 0.5f), eqOn ? EqFaderIdx(c.band) : 0);
  EXPECT_EQ(ed.UI().GetMouseControlIdx(150, y0 + 27), satOn ? SatFaderIdx(c.band) : 0);
  EXPECT_EQ(ed.UI().GetMouseControlIdx(150, y0 + 27, true), satOn ? SatFaderIdx(c.band) : -1);

  // A wheel turn in the overlap moves only the fader that took it.
  ed.Wheel(150, y0 + 10, 5);
  const double eqExpected = satOn ? 0.5 : 0.55, satExpected = satOn ? 0.55 : 0.5;
  EXPECT_NEAR(ed.Param(c.band - 1), eqExpected, 1e-9);
  EXPECT_NEAR(ed.Param(9 + c.band), satExpected, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Editor, BandMode,
                         testing::Values(BandCase{1, 0.0}, BandCase{1, 1.0}, BandCase{6, 1.0},
                                         BandCase{10, 0.0}, BandCase{10, 1.0}, BandCase{4, 0.5}));

// Host automation of a mode reaches the faders within one 20 ms tick and one frame, and a disabled
// fader still follows its parameter.
TEST(EditorBandMode, FollowsHostAutomation)
{
  Editor ed;
  ed.Frame();
  ed.HostSet(23 + 4, 1.0);
  ed.HostSet(9 + 5, 0.0);
  ed.Run(20.0 + Editor::kFrameMs);
  EXPECT_TRUE(ed.Control(EqFaderIdx(5))->IsDisabled());
  EXPECT_FALSE(ed.Control(SatFaderIdx(5))->IsDisabled());
  ed.HostSet(4, 0.2);
  ed.Run(20.0);
  EXPECT_NEAR(ed.Control(EqFaderIdx(5))->GetValue(), 0.2, 1e-9);
  EXPECT_TRUE(ed.Bubble().IsHidden());
}

// A drag that began on a fader keeps moving it when its band's mode changes under it.
TEST(EditorBandMode, DragOutlivesAModeChange)
{
  Editor ed;
  ed.Frame();
  const int idx = EqFaderIdx(2);
  const float x = ed.CX(idx), y = BandY(2);
  ed.Down(x, y);
  ed.Drag(x + 17, y);
  ed.HostSet(24, 1.0);
  ed.Run(60);
  ASSERT_TRUE(ed.Control(idx)->IsDisabled());
  ed.Drag(x + 34, y);
  EXPECT_NEAR(ed.Param(1), 0.5 + 34.0 / ed.Control(idx)->GetRECT().W(), 1e-6);
  ed.Up(x + 34, y);
}

// Value entry is disabled on every control: a double-click on a fader leaves the value, sends no
// value, shows no bubble, shows the cursor again, and a drag after it does not move the fader
// until the next press. On the background it does nothing.
TEST(EditorDoubleClick, OnAFaderChangesNothing)
{
  Editor ed;
  ed.Frame();
  for (int idx : {EqFaderIdx(3), kMixIdx, 0})
  {
    SCOPED_TRACE(idx);
    const float x = idx ? ed.CX(idx) : 260.f, y = idx ? ed.CY(idx) : 520.f;
    ed.host.mRequests.clear();
    ed.Down(x, y, 1);
    ed.Up(x, y);
    ed.Down(x, y, 2);
    EXPECT_FALSE(ed.View().IsCursorHidden());
    ed.Drag(x + 40, y);
    ed.Up(x + 40, y);
    for (int p = 0; p < 45; ++p) EXPECT_EQ(ed.Param(p), ed.Plug().GetParam(p)->GetDefault(true)) << p;
    EXPECT_EQ(ed.Control(idx)->GetPromptCount(), 0);
    EXPECT_TRUE(ed.Bubble().IsHidden());
    for (const Request& r : ed.host.mRequests) EXPECT_NE(r.kind, Request::kSetValue);
    int touches = 0, releases = 0;
    for (const Request& r : ed.host.mRequests) (r.kind == Request::kTouch ? touches : releases) += 1;
    EXPECT_EQ(touches, releases);
  }
}

// A host change moves a control without a bubble, but not while the user holds it.
TEST(EditorHostChange, MovesControlsButNotAHeldOne)
{
  Editor ed;
  const int idx = EqFaderIdx(7);
  ed.HostSet(6, 0.3);
  ed.Run(20);
  EXPECT_NEAR(ed.Control(idx)->GetValue(), 0.3, 1e-9);
  EXPECT_TRUE(ed.Bubble().IsHidden());

  ed.Down(ed.CX(idx), ed.CY(idx));
  ed.HostSet(6, 0.9);
  ed.Run(100);
  EXPECT_NEAR(ed.Control(idx)->GetValue(), 0.3, 1e-9);
  ed.Up(ed.CX(idx), ed.CY(idx));
  ed.Run(100);
  EXPECT_NEAR(ed.Control(idx)->GetValue(), 0.3, 1e-9);
  EXPECT_NEAR(ed.Param(6), 0.9, 1e-9);
  ed.HostSet(6, 0.8);
  ed.Run(20);
  EXPECT_NEAR(ed.Control(idx)->GetValue(), 0.8, 1e-9);
}
} // namespace
