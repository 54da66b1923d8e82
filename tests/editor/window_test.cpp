// The editor's size and scale: the corner handle, the size and scale kept across closing and
// opening, and the editor fields of a restored state with the editor open and closed.
#include "EditorHarness.h"

namespace
{
using namespace edtest;

void ExpectSize(const Editor& ed, int w, int h, float s)
{
  EXPECT_EQ(ed.UI().Width(), w);
  EXPECT_EQ(ed.UI().Height(), h);
  EXPECT_FLOAT_EQ(ed.UI().GetDrawScale(), s);
}

// The handle is a square of 20 window points at every scale; dragging it scales the editor by
// the pointer's travel within 0.5 ... 2.0, never runs the layout again, and a double-click goes
// back to scale 1.0 at the opening size.
TEST(EditorCorner, DragScalesAndDoubleClickResets)
{
  Editor ed;
  const IRECT faderRect = ed.Control(EqFaderIdx(3))->GetRECT();
  IControl* faderBefore = ed.Control(EqFaderIdx(3));
  ICornerResizerControl& corner = *ed.UI().GetCornerResizer();
  EXPECT_EQ(corner.GetRECT(), IRECT(487, 520, 507, 540));

  IGraphicsView& view = ed.View();
  view.MouseMoved(300, 300);
  view.MouseMoved(500, 533);
  EXPECT_EQ(view.GetCursor(), ECursor::SIZENWSE);
  EXPECT_EQ(corner.GetCurrentColor(), COLOR_BLACK);
  view.MouseMoved(300, 300);
  EXPECT_EQ(view.GetCursor(), ECursor::ARROW);
  EXPECT_EQ(corner.GetCurrentColor(), COLOR_TRANSLUCENT);

  view.MouseDown(500, 533, 1);
  view.MouseDragged(750, 900);
  ExpectSize(ed, 507, 540, 1.5f);
  view.MouseDragged(2000, 2000);
  ExpectSize(ed, 507, 540, 2.f);
  view.MouseDragged(100, 100);
  ExpectSize(ed, 507, 540, 0.5f);
  view.MouseDragged(1000, 1066);
  ExpectSize(ed, 507, 540, 2.f);
  view.MouseUp(1000, 1066);
  EXPECT_EQ(view.WindowWidth(), 1014.f);
  EXPECT_EQ(corner.GetRECT(), IRECT(497, 530, 507, 540));
  EXPECT_EQ(ed.UI().NControls(), 46);
  EXPECT_EQ(ed.Control(EqFaderIdx(3)), faderBefore);
  EXPECT_EQ(ed.Control(EqFaderIdx(3))->GetRECT(), faderRect);

  // At scale 2 a click 20 window points from the corner reaches the handle, one at 21 does not.
  EXPECT_EQ(ed.UI().GetMouseControlIdx(1014.f / 2 - 9.9f, 1080.f / 2 - 9.9f), IGraphics::kCornerResizerIdx);
  EXPECT_NE(ed.UI().GetMouseControlIdx(1014.f / 2 - 10.5f, 1080.f / 2 - 1.f), IGraphics::kCornerResizerIdx);

  view.MouseDown(1010, 1075, 1);
  view.MouseUp(1010, 1075);
  view.MouseDown(1010, 1075, 2);
  view.MouseUp(1010, 1075);
  ExpectSize(ed, 507, 540, 1.f);
  EXPECT_EQ(corner.GetRECT(), IRECT(487, 520, 507, 540));
}

// Closing remembers width, height and scale; the next opening builds the editor anew at 1.0 and
// applies them before the layout, and the saved state carries them meanwhile.
TEST(EditorSize, RememberedAcrossClosing)
{
  Editor ed;
  ed.View().MouseDown(500, 533, 1);
  ed.View().MouseDragged(750, 800);
  ed.View().MouseUp(750, 800);
  ExpectSize(ed, 507, 540, 1.5f);
  ed.Close();
  int32_t w = 0, h = 0;
  float s = 0;
  Editor::ReadEditorFields(ed.host.SaveChunk(), w, h, s);
  EXPECT_EQ(w, 507);
  EXPECT_EQ(h, 540);
  EXPECT_EQ(s, 1.5f);
  ed.Open();
  ExpectSize(ed, 507, 540, 1.5f);
  EXPECT_EQ(ed.UI().NControls(), 46);
  EXPECT_EQ(ed.Control(kMixIdx)->GetRECT().L, 295.f);

  // A state saved before its editor was ever opened has zero editor fields: the next opening is at
  // the base size and scale, whatever the last closed editor had.
  ed.Close();
  EXPECT_EQ(ed.host.RestoreChunk(ed.ChunkWithEditor(0, 0, 0.f)), AAX_SUCCESS);
  ed.Open();
  ExpectSize(ed, 507, 540, 1.f);
}

struct RestoreCase
{
  int32_t w, h;
  float s;
  int expectW, expectH;
  float expectS;
};

class EditorRestore : public testing::TestWithParam<RestoreCase>
{
};

// The editor fields of a restored state are clamped to the limits when applied: at once when the
// editor is open, at the next opening when it is closed.
TEST_P(EditorRestore, AppliesClampedSizeOpenAndClosed)
{
  const RestoreCase& c = GetParam();
  for (bool open : {true, false})
  {
    SCOPED_TRACE(open ? "editor open" : "editor closed");
    Editor ed;
    if (!open) ed.Close();
    EXPECT_EQ(ed.host.RestoreChunk(ed.ChunkWithEditor(c.w, c.h, c.s)), AAX_SUCCESS);
    if (!open) ed.Open();
    ed.Run(40);
    ExpectSize(ed, c.expectW, c.expectH, c.expectS);
    EXPECT_EQ(ed.UI().NControls(), 46);
    EXPECT_EQ(
        ed.UI().GetCornerResizer()->GetRECT(),
        IRECT(c.expectW - 20 / c.expectS, c.expectH - 20 / c.expectS, float(c.expectW), float(c.expectH)));

    // The handle's double-click returns to the size the editor had when it was laid out.
    const float wx = float(c.expectW) * c.expectS - 2, wy = float(c.expectH) * c.expectS - 2;
    ed.View().MouseDown(wx, wy, 1);
    ed.View().MouseUp(wx, wy);
    ed.View().MouseDown(wx, wy, 2);
    ed.View().MouseUp(wx, wy);
    ExpectSize(ed, open ? 507 : c.expectW, open ? 540 : c.expectH, 1.f);
  }
}

INSTANTIATE_TEST_SUITE_P(Editor, EditorRestore,
                         testing::Values(RestoreCase{507, 540, 3.f, 507, 540, 2.f},
                                         RestoreCase{507, 540, 0.25f, 507, 540, 0.5f},
                                         RestoreCase{100, 540, 1.f, 253, 540, 1.f},
                                         RestoreCase{2000, 100, 1.25f, 1014, 270, 1.25f},
                                         RestoreCase{600, 700, 1.5f, 600, 700, 1.5f}));
} // namespace
