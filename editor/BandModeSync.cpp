#include "editor/BandModeSync.h"

#include <utility>

namespace
{
using iplug::igraphics::IAnimationFunction;
using iplug::igraphics::IGraphics;

template <int... I> IAnimationFunction Make(int band, IGraphics* pGraphics, std::integer_sequence<int, I...>)
{
  IAnimationFunction f;
  ((band == I + 1 ? (void)(f = BandModeSync<I + 1>(pGraphics)) : (void)0), ...);
  return f;
}
} // namespace

IAnimationFunction MakeBandModeSync(int band, IGraphics* pGraphics)
{
  return Make(band, pGraphics, std::make_integer_sequence<int, 10>{});
}
