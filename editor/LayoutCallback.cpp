#include "editor/LayoutCallback.h"

#include "editor/BandModeSync.h"
#include "editor/BubbleActions.h"

#include "IControls.h"
#include "IGraphics.h"

#include <array>

using namespace iplug::igraphics;

namespace
{
enum class Kind
{
  Switch,
  Fader
};

struct Row
{
  Kind kind;
  float x, y;
  int param;
  const char* file;
  int frames;
  bool bubble;
  int band; // the BandModeSync this row's control runs, 0 for none
};

constexpr int kBands = 10;
constexpr float kRowPitch = 45.f;

// The control list in attach order: the main on-switch, the ten band on-switches, the ten mode
// switches, the band faders band by band (E, then S one point left and three lower, so S lies on
// top where they overlap), Input, Output, Mix and the oversampling switch. Band 1 is the bottom row.
constexpr auto MakeRows()
{
  std::array<Row, 45> rows{};
  size_t i = 0;
  rows[i++] = {Kind::Switch, 385.f, 457.f, 33, "WBUTTON.png", 2, false, 0};
  for (int k = 1; k <= kBands; ++k)
    rows[i++] = {Kind::Switch, 47.f, 457.f - kRowPitch * (k - 1), 33 + k, "WBUTTON.png", 2, false, 0};
  for (int k = 1; k <= kBands; ++k)
    rows[i++] = {Kind::Switch, 17.f, 457.f - kRowPitch * (k - 1), 22 + k, "OBUTTON.png", 2, true, k};
  for (int k = 1; k <= kBands; ++k)
  {
    rows[i++] = {Kind::Fader, 75.f, 456.f - kRowPitch * (k - 1), k - 1, "WFADER.png", 61, true, 0};
    rows[i++] = {Kind::Fader, 74.f, 459.f - kRowPitch * (k - 1), 9 + k, "OFADER.png", 61, true, 0};
  }
  rows[i++] = {Kind::Fader, 295.f, 231.f, 20, "WFADER.png", 61, true, 0};
  rows[i++] = {Kind::Fader, 295.f, 276.f, 21, "WFADER.png", 61, true, 0};
  rows[i++] = {Kind::Fader, 295.f, 366.f, 22, "WFADER.png", 61, true, 0};
  rows[i++] = {Kind::Switch, 304.f, 73.f, 44, "OVER.png", 2, true, 0};
  return rows;
}

constexpr auto kRows = MakeRows();
} // namespace

void LayoutCallback::operator()(IGraphics* pGraphics) const
{
  pGraphics->AttachCornerResizer(EUIResizerMode::Scale, false, COLOR_TRANSLUCENT, COLOR_BLACK, COLOR_BLACK,
                                 20.f);
  pGraphics->AttachBackground("BG.png");
  pGraphics->EnableMouseOver(true);
  pGraphics->EnableMultiTouch(pGraphics->PlatformSupportsMultiTouch());
  pGraphics->AttachBubbleControl(DEFAULT_TEXT);
  pGraphics->LoadFont("Roboto-Regular", "Roboto-Regular.ttf");

  for (const Row& row : kRows)
  {
    const IBitmap bitmap = pGraphics->LoadBitmap(row.file, row.frames, false, 0);
    IControl* pControl =
        row.kind == Kind::Switch
            ? static_cast<IControl*>(new IBSwitchControl(row.x, row.y, bitmap, row.param))
            : new IBKnobControl(row.x, row.y, bitmap, row.param, EDirection::Horizontal, 1.0);
    pGraphics->AttachControl(pControl, kNoTag, "");
    if (row.bubble)
      pControl->SetActionFunction([](IControl* pCaller) { ShowBubbleVerticalActionFuncSTD(pCaller); });
    if (row.band) pControl->SetAnimation(MakeBandModeSync(row.band, pGraphics));
  }
}
