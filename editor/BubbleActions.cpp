/*
 * Turns a control's first bound parameter into bubble text and an anchor point on the control's
 * edge; the two public functions differ only in the direction they pass on.
 */
#include "editor/BubbleActions.h"

#include "IControl.h"
#include "IGEditorDelegate.h"
#include "IGraphics.h"
#include "IParam.h"
#include "WDL_String.h"

namespace iplug::igraphics
{
namespace
{
// 20 high rather than the kit's own 30, so the smallest bubble is 80 x 40 with the margins.
constexpr IRECT kMinimumContentBox(0.f, 0.f, 50.f, 20.f);

void ShowBubble(IControl* pCaller, EDirection direction)
{
  const IParam* pParam =
      pCaller->GetDelegate() ? pCaller->GetDelegate()->GetParam(pCaller->GetParamIdx(0)) : nullptr;
  // A control without a delegate or a parameter shows no bubble.
  if (!pParam) return;
  WDL_String text;
  pParam->GetDisplayWithLabel(text, true);
  const IRECT& r = pCaller->GetRECT();
  // For a control spanning 10 to 30 across, x is 20 (middle) when vertical and 30 (right edge)
  // when horizontal.
  const float x = direction == EDirection::Vertical ? (r.L + r.R) * 0.5f : r.R;
  const float y = direction == EDirection::Vertical ? r.T : (r.T + r.B) * 0.5f;
  pCaller->GetUI()->ShowBubbleControl(pCaller, x, y, text.Get(), direction, kMinimumContentBox);
}
} // namespace

void ShowBubbleVerticalActionFuncSTD(IControl* pCaller)
{
  ShowBubble(pCaller, EDirection::Vertical);
}

void ShowBubbleHorizontalActionFuncSTD(IControl* pCaller)
{
  ShowBubble(pCaller, EDirection::Horizontal);
}
} // namespace iplug::igraphics
