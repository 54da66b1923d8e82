// The delegate's editor window: one context per opening, the remembered size and scale, the values
// sent at opening, a restored size applied to an open editor, and work arriving from another
// thread handed to the main thread.
#include "igraphics_fixture.h"

#include <stdexcept>
#include <thread>

using namespace igtest;
using iplug::IByteChunk;

namespace
{
// Opens, resizes, restores and closes an editor window through the delegate, from the main thread
// and from a second one. WindowDelegate installs a factory and a layout function that count their
// calls; opening runs the factory, applies a remembered size, runs the layout and sends the
// parameter values. EditorChunk builds the saved state that a host would hand back. Calls from the
// second thread take effect on the editor only when the main run loop advances, so those tests
// advance it before looking at the result.
class WindowDelegate : public RecordingDelegate
{
public:
  WindowDelegate() : RecordingDelegate(4)
  {
    SetEditorSizeAndLimits(507, 540, 253, 1014, 270, 1080, false);
    SetMakeGraphics(
        [this]
        {
          ++made;
          return new IGraphicsMac(*this, 507, 540, 60, 1.f);
        });
    SetLayout(
        [this](iplug::igraphics::IGraphics* g)
        {
          ++layouts;
          // Recorded here so that a test can tell whether the remembered scale was applied before
          // the layout ran.
          scaleAtLayout = g->GetDrawScale();
          // One fader per parameter and no background, so control i shows parameter i. The bitmaps
          // are empty because only the values matter.
          for (int i = 0; i < NParams(); ++i)
            g->AttachControl(new IBKnobControl(float(10 * i), 0, IBitmap(), i, EDirection::Horizontal));
        });
  }
  int made = 0, layouts = 0;
  float scaleAtLayout = 0.f;
};

// The fields lie in the order width, height, scale, so with 4-byte values the scale starts at byte
// 8, where a later test reads it.
IByteChunk EditorChunk(int w, int h, float s)
{
  IByteChunk c;
  c.Put(&w);
  c.Put(&h);
  c.Put(&s);
  return c;
}

void Size(const iplug::igraphics::IGraphics* g, int& w, int& h, float& s)
{
  w = g->Width();
  h = g->Height();
  s = g->GetDrawScale();
}
} // namespace

TEST(IGEditorDelegateWindow, NoFactoryGivesNoEditor)
{
  RecordingDelegate d(2);
  EXPECT_EQ(nullptr, d.OpenWindow(nullptr));
  EXPECT_EQ(nullptr, d.GetUI());
}

TEST(IGEditorDelegateWindow, OpensOnceLaysOutOnceAndSendsEveryValue)
{
  WindowDelegate d;
  // Set before the window opens, so control 2 can show 0.25 only through the values sent at
  // opening.
  d.GetParam(2)->Set(0.25);
  void* view = d.OpenWindow(nullptr);
  ASSERT_NE(nullptr, view);
  // A second opening returns the same view and runs neither the factory nor the layout again.
  EXPECT_EQ(view, d.OpenWindow(nullptr));
  EXPECT_EQ(1, d.made);
  EXPECT_EQ(1, d.layouts);
  auto* g = d.GetUI();
  ASSERT_EQ(4, g->NControls());
  EXPECT_EQ(0.25, g->GetControl(2)->GetValue());
  EXPECT_EQ(1.f, d.scaleAtLayout);
  d.CloseWindow();
  EXPECT_EQ(nullptr, d.GetUI());
}

TEST(IGEditorDelegateWindow, RememberedSizeAndScaleAppliedWhenAllNonZero)
{
  struct Case
  {
    int w, h;
    float s;
    int expectW, expectH;
    float expectS;
  };
  // Stored sizes are clamped like any resize: 100 x 2000 at 3 opens as 253 x 1080 at 2. One zero
  // field discards the whole record, so 600 x 600 at scale 0 opens at the default size.
  const Case cases[] = {{507, 540, 1.5f, 507, 540, 1.5f},
                        {100, 2000, 3.f, 253, 1080, 2.f},
                        {507, 540, 0.25f, 507, 540, 0.5f},
                        {0, 0, 0.f, 507, 540, 1.f},
                        {600, 600, 0.f, 507, 540, 1.f}};
  for (const Case& c : cases)
  {
    WindowDelegate d;
    d.UnserializeEditorState(EditorChunk(c.w, c.h, c.s), 0);
    d.OpenWindow(nullptr);
    int w, h;
    float s;
    Size(d.GetUI(), w, h, s);
    EXPECT_EQ(c.expectW, w);
    EXPECT_EQ(c.expectH, h);
    EXPECT_EQ(c.expectS, s);
    EXPECT_EQ(c.expectS, d.scaleAtLayout); // resized before the layout ran
    // Closing records the size the editor has at that moment, so 1.25 replaces the scale restored
    // earlier.
    d.GetUI()->Resize(w, h, 1.25f);
    d.CloseWindow();
    EXPECT_EQ(c.expectW, d.RememberedWidth());
    EXPECT_EQ(1.25f, d.RememberedScale());
  }
}

TEST(IGEditorDelegateWindow, RestoredSizeResizesOpenEditorWithoutTouchingRemembered)
{
  WindowDelegate d;
  d.OpenWindow(nullptr);
  auto* g = d.GetUI();
  d.UnserializeEditorState(EditorChunk(0, 540, 2.f), 0); // a zero field: nothing
  EXPECT_EQ(1.f, g->GetDrawScale());
  d.UnserializeEditorState(EditorChunk(100, 540, 3.f), 0);
  EXPECT_EQ(253, g->Width());
  EXPECT_EQ(2.f, g->GetDrawScale());
  // An open editor is resized directly; the remembered width stays 0 until the window closes.
  EXPECT_EQ(0, d.RememberedWidth());
  IByteChunk saved;
  // While the editor is open, the saved state takes its current, clamped size rather than the
  // remembered one.
  d.SerializeEditorState(saved);
  int w = 0;
  float s = 0.f;
  saved.Get(&w, 0);
  saved.Get(&s, 8);
  EXPECT_EQ(253, w);
  EXPECT_EQ(2.f, s);
  d.CloseWindow();
}

TEST(IGEditorDelegateWindow, WorkFromAnotherThreadWaitsForTheMainThread)
{
  WindowDelegate d;
  d.OpenWindow(nullptr);
  auto* g = d.GetUI();
  std::thread host(
      [&]
      {
        d.UnserializeEditorState(EditorChunk(507, 540, 1.5f), 0);
        d.SendParameterValueFromDelegate(1, 0.75, true);
        d.SendParameterValueFromDelegate(3, 0.5, false);
      });
  // The thread has finished its calls, yet the old values must still stand: the work waits for the
  // run loop.
  host.join();
  EXPECT_EQ(1.f, g->GetDrawScale());
  EXPECT_EQ(0.0, g->GetControl(1)->GetValue());
  iplug::RunLoop::Main().Advance(20.0);
  EXPECT_EQ(1.5f, g->GetDrawScale());
  EXPECT_EQ(0.75, g->GetControl(1)->GetValue());
  EXPECT_EQ(0.5, g->GetControl(3)->GetValue());
  // On the main thread a value applies at once.
  d.SendParameterValueFromDelegate(1, 0.125, true);
  EXPECT_EQ(0.125, g->GetControl(1)->GetValue());
  d.CloseWindow();
}

TEST(IGEditorDelegateWindow, HostThreadRacingCloseIsSafe)
{
  WindowDelegate d;
  // Repeated because the overlap depends on timing.
  for (int round = 0; round < 20; ++round)
  {
    d.OpenWindow(nullptr);
    std::thread host(
        [&]
        {
          for (int i = 0; i < 50; ++i)
          {
            d.SendParameterValueFromDelegate(i % 4, 0.5, true);
            IByteChunk c;
            d.SerializeEditorState(c);
          }
        });
    iplug::RunLoop::Main().Advance(20.0);
    d.CloseWindow();
    // Joined only after closing, so the thread may still be sending while the window goes away.
    host.join();
  }
  EXPECT_EQ(nullptr, d.GetUI());
}

TEST(IGEditorDelegateWindow, FactoryThrowingLeavesNoContext)
{
  WindowDelegate d;
  d.SetMakeGraphics([]() -> iplug::igraphics::IGraphics* { throw std::runtime_error("no"); });
  // The exception reaches the caller, and GetUI still returns null afterwards.
  EXPECT_THROW(d.OpenWindow(nullptr), std::runtime_error);
  EXPECT_EQ(nullptr, d.GetUI());
}
