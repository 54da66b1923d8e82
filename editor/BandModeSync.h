#pragma once
// Keeps the fader that band k's mode switch names enabled and the other one disabled: value 0.0
// ("Equalizer") disables the S fader, 1.0 ("Saturator") the E fader, any other value neither.
// Installed as the mode switch's animation function, so it runs on every frame (main thread). It
// holds only the graphics context and allocates nothing.
#include "IControl.h"
#include "IGraphics.h"

template <int Band> class BandModeSync
{
  static_assert(Band >= 1 && Band <= 10, "bands are numbered 1 to 10");

public:
  static constexpr int kSatParam = 9 + Band;
  static constexpr int kEqParam = Band - 1;

  explicit BandModeSync(iplug::igraphics::IGraphics* pGraphics) : mGraphics(pGraphics) {}

  // The switch's value is read twice, once for each fader, and compared exactly: only the two
  // values the two-state switch can hold change a fader. The S fader always comes first and both
  // states are set on every run, changed or not.
  void operator()(iplug::igraphics::IControl* pModeSwitch) const
  {
    mGraphics->DisableControl(kSatParam, pModeSwitch->GetValue(0) == 0.0);
    mGraphics->DisableControl(kEqParam, pModeSwitch->GetValue(0) == 1.0);
  }

private:
  iplug::igraphics::IGraphics* mGraphics;
};

// Band band's callable (1 to 10) as an animation function; an empty one for any other number.
iplug::igraphics::IAnimationFunction MakeBandModeSync(int band, iplug::igraphics::IGraphics* pGraphics);
