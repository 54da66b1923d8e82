#pragma once
// The value bubble: the action function of the faders and of the mode and oversampling switches.
// It shows the bound parameter's value with its label in the graphics context's bubble, above the
// control (vertical) or to its right (horizontal), with a minimum content box of 50 x 20 points.
// Main thread, from the kit's mouse handling; the text is built anew for each call.
namespace iplug::igraphics
{
class IControl;

void ShowBubbleVerticalActionFuncSTD(IControl* pCaller);
void ShowBubbleHorizontalActionFuncSTD(IControl* pCaller);
} // namespace iplug::igraphics
