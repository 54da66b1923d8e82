// The editor's control list as the layout builds it on the shipped skin: order, classes, bindings,
// rectangles, callables, and that it is the same at every opening.
#include "EditorHarness.h"

#include "editor/GraphicsFactory.h"

#include <stb_image.h>

namespace
{
using namespace edtest;

enum class Kind
{
  Switch,
  Fader
};

// One expected control. Its position in the list fixes its index, and bubble and animated say
// whether the control must carry an action function and an animation function.
struct Expected
{
  Kind kind;
  float x, y;
  int param;
  const char* file;
  bool bubble, animated;
};

// The table the layout follows, written out the way a reader checks it.
std::vector<Expected> ExpectedList()
{
  // Row i describes control i + 1, because control 0 is the background; reordering rows breaks the
  // check. The 45 rows bind each parameter from 0 to 44 exactly once.
  std::vector<Expected> rows{{Kind::Switch, 385, 457, 33, "WBUTTON.png", false, false}};
  for (int k = 1; k <= 10; ++k)
    rows.push_back({Kind::Switch, 47, BandY(k), 33 + k, "WBUTTON.png", false, false});
  for (int k = 1; k <= 10; ++k)
    rows.push_back({Kind::Switch, 17, BandY(k), 22 + k, "OBUTTON.png", true, true});
  // A band's two faders are added as neighbours, E before S: band 1 gets controls 22 and 23, band
  // 10 gets 40 and 41. They are bound to parameters k - 1 and 9 + k, so band 1 has 0 and 10.
  for (int k = 1; k <= 10; ++k)
  {
    rows.push_back({Kind::Fader, 75, BandY(k) - 1, k - 1, "WFADER.png", true, false});
    rows.push_back({Kind::Fader, 74, BandY(k) + 2, 9 + k, "OFADER.png", true, false});
  }
  rows.push_back({Kind::Fader, 295, 231, 20, "WFADER.png", true, false});
  rows.push_back({Kind::Fader, 295, 276, 21, "WFADER.png", true, false});
  rows.push_back({Kind::Fader, 295, 366, 22, "WFADER.png", true, false});
  rows.push_back({Kind::Switch, 304, 73, 44, "OVER.png", true, false});
  return rows;
}

// One frame's size in points from the shipped 1x image.
void FrameSize(const char* file, int& w, int& h)
{
  int pw = 0, ph = 0, n = 0;
  // ASSERT_TRUE returns from this helper only, which is why the size comes back through
  // references; on failure the caller keeps its zeros and goes on.
  ASSERT_TRUE(stbi_info((std::string(QUILLMERE_SKIN_DIR) + "/" + file).c_str(), &pw, &ph, &n)) << file;
  // Faders hold 61 frames, the background one and the switch images two. Frames are stacked
  // vertically, so only the height is divided.
  const int frames = std::string(file).find("FADER") != std::string::npos ? 61
                     : std::string(file) == "BG.png"                      ? 1
                                                                          : 2;
  w = pw;
  h = ph / frames;
}

// Compares the whole control list of an open editor with ExpectedList, taking sizes from the image
// files so that rectangles follow the shipped skin.
void CheckList(const Editor& ed)
{
  IGraphics& ui = ed.UI();
  // The background plus 45 rows. This must be an assertion, since the loop below fetches controls
  // by index.
  ASSERT_EQ(ui.NControls(), 46);
  ASSERT_NE(ui.GetCornerResizer(), nullptr);
  EXPECT_EQ(ui.NBubbleControls(), 1);

  int bgW = 0, bgH = 0;
  FrameSize("BG.png", bgW, bgH);
  IControl* bg = ui.GetControl(0);
  ASSERT_NE(dynamic_cast<IBitmapControl*>(bg), nullptr);
  EXPECT_EQ(bg->GetParamIdx(0), -1);
  EXPECT_EQ(bg->GetRECT(), IRECT(0, 0, float(bgW), float(bgH)));
  EXPECT_EQ(bgW, 507);
  EXPECT_EQ(bgH, 540);

  const auto rows = ExpectedList();
  for (size_t i = 0; i < rows.size(); ++i)
  {
    SCOPED_TRACE("control " + std::to_string(i + 1));
    const Expected& e = rows[i];
    IControl* c = ui.GetControl(int(i) + 1);
    if (e.kind == Kind::Switch)
      EXPECT_NE(dynamic_cast<IBSwitchControl*>(c), nullptr);
    else
    {
      auto* fader = dynamic_cast<IBKnobControl*>(c);
      ASSERT_NE(fader, nullptr);
      EXPECT_EQ(fader->GetDirection(), EDirection::Horizontal);
      // With gearing 1.0, dragging across the fader's own width covers the full range.
      EXPECT_EQ(fader->GetGearing(), 1.0);
    }
    EXPECT_EQ(c->NVals(), 1);
    EXPECT_EQ(c->GetParamIdx(0), e.param);
    EXPECT_EQ(c->GetTag(), -1);
    EXPECT_EQ(c->GetGroup(), "");
    int w = 0, h = 0;
    FrameSize(e.file, w, h);
    EXPECT_EQ(c->GetRECT(), IRECT(e.x, e.y, e.x + float(w), e.y + float(h)));
    // A substring test, so the resource name may have a path in front of the file name.
    EXPECT_EQ(dynamic_cast<IBitmapBase*>(c)->GetBitmap().GetResourceName().find(e.file) != std::string::npos,
              true);
    // Converting the callables to bool tests only that one is set, not what it does.
    EXPECT_EQ(bool(c->GetActionFunction()), e.bubble);
    EXPECT_EQ(bool(c->GetAnimationFunction()), e.animated);
  }
}

TEST(EditorLayout, SameListAtEveryOpening)
{
  Editor ed;
  CheckList(ed);
  EXPECT_EQ(ed.UI().GetResizerMode(), EUIResizerMode::Scale);
  EXPECT_FALSE(ed.UI().GetLayoutOnResize());
  EXPECT_TRUE(ed.UI().MouseOverEnabled());
  EXPECT_FALSE(ed.UI().MultiTouchEnabled());
  EXPECT_TRUE(ed.UI().HasFont("Roboto-Regular"));
  // Two more rounds after the first opening would reveal controls left over from a closed editor,
  // as the count would no longer be 46.
  for (int i = 0; i < 2; ++i)
  {
    ed.Close();
    EXPECT_FALSE(ed.IsOpen());
    ed.Open();
    CheckList(ed);
  }
}

// The factory's context: base size, frame rate, scale and its range, and the two names the skin
// look-up uses. Opening an open editor makes no second context.
TEST(EditorFactory, ContextAsTheFactoryMakesIt)
{
  Editor ed;
  IGraphics& ui = ed.UI();
  EXPECT_NE(dynamic_cast<IGraphicsMac*>(&ui), nullptr);
  EXPECT_EQ(ui.Width(), 507);
  EXPECT_EQ(ui.Height(), 540);
  EXPECT_EQ(ui.FPS(), 60);
  EXPECT_EQ(ui.GetDrawScale(), 1.f);
  EXPECT_EQ(ui.GetMinScale(), 0.5f);
  EXPECT_EQ(ui.GetMaxScale(), 2.f);
  EXPECT_STREQ(ui.GetBundleID(), QUILLMERE_BUNDLE_ID);
  EXPECT_STREQ(ui.GetSharedResourcesSubPath(), "Quillmere");
  ed.Open();
  // Compares addresses, so an equal-looking replacement context would still fail.
  EXPECT_EQ(&ed.UI(), &ui);
  EXPECT_EQ(ui.NControls(), 46);

  // The limits scale with the initial scale: 1.5 gives 0.5 * 1.5 = 0.75 and 2 * 1.5 = 3. The new
  // context has no controls because the factory does not run the layout. The unique_ptr deletes it
  // at the end of the test.
  std::unique_ptr<IGraphics> made(MakeGraphics(ed.Plug(), 300, 400, 30, 1.5f));
  EXPECT_EQ(made->Width(), 300);
  EXPECT_EQ(made->FPS(), 30);
  EXPECT_EQ(made->GetMinScale(), 0.75f);
  EXPECT_EQ(made->GetMaxScale(), 3.f);
  EXPECT_EQ(made->NControls(), 0);
  EXPECT_STREQ(made->GetBundleID(), QUILLMERE_BUNDLE_ID);
}

// The skin keeps the controls apart: only a band's E and S faders overlap, and everything lies
// inside the editor and clear of the corner handle's square.
TEST(EditorLayout, ControlsOnlyOverlapWithinABand)
{
  Editor ed;
  // Starts at 1 because the background covers the whole editor and would intersect everything.
  for (int i = 1; i <= 45; ++i)
  {
    const IRECT a = ed.Control(i)->GetRECT();
    EXPECT_GE(a.L, 0.f);
    EXPECT_GE(a.T, 0.f);
    // The limits leave a 20-point margin for the handle: 507 - 20 = 487 and 540 - 20 = 520.
    EXPECT_LE(a.R, 487.f) << i;
    EXPECT_LE(a.B, 520.f) << i;
    for (int j = i + 1; j <= 45; ++j)
    {
      // E faders have the even indices from 22 to 40, each followed by its S fader. So 22 and 23
      // must overlap, while 23 and 24, from different bands, must not.
      const bool pair = i >= 22 && i <= 41 && i % 2 == 0 && j == i + 1;
      EXPECT_EQ(a.Intersects(ed.Control(j)->GetRECT()), pair) << i << " and " << j;
    }
  }
}

struct FrameCase
{
  int idx;
  double value;
  int frame;
};

class EditorFrames : public testing::TestWithParam<FrameCase>
{
};

// The frame each value shows, with the shipped frame counts.
TEST_P(EditorFrames, FrameForValue)
{
  // One editor serves all cases; sharing it is fine because the test only reads from it.
  static Editor ed;
  const FrameCase& c = GetParam();
  const IBitmap& bitmap = dynamic_cast<IBitmapBase*>(ed.Control(c.idx))->GetBitmap();
  EXPECT_EQ(IBitmapBase::FrameForValue(c.value, bitmap.N()), c.frame);
}

INSTANTIATE_TEST_SUITE_P(Shipped, EditorFrames,
                         testing::Values(FrameCase{EqFaderIdx(1), 0.0, 1}, FrameCase{EqFaderIdx(1), 0.008, 1},
                                         FrameCase{EqFaderIdx(1), 0.01, 2},
                                         FrameCase{SatFaderIdx(3), 0.5, 31}, FrameCase{kMixIdx, 1.0, 61},
                                         FrameCase{ModeSwitchIdx(1), 0.49, 1},
                                         FrameCase{ModeSwitchIdx(1), 0.5, 2},
                                         FrameCase{kOversampleIdx, 1.0, 2}, FrameCase{0, 0.7, 1}));
} // namespace
