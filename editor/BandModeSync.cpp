/*
 * Picks the compile-time band callable for a run-time band number through a table of makers.
 */
#include "editor/BandModeSync.h"

namespace
{
using iplug::igraphics::IAnimationFunction;
using iplug::igraphics::IGraphics;

template <int Band> IAnimationFunction Make(IGraphics* pGraphics)
{
  return BandModeSync<Band>(pGraphics);
}

// Entry i makes band i + 1: band 3 reads kMakers[2], which is Make<3>.
constexpr IAnimationFunction (*kMakers[10])(IGraphics*) = {Make<1>, Make<2>, Make<3>, Make<4>, Make<5>,
                                                           Make<6>, Make<7>, Make<8>, Make<9>, Make<10>};
} // namespace

IAnimationFunction MakeBandModeSync(int band, IGraphics* pGraphics)
{
  return band >= 1 && band <= 10 ? kMakers[band - 1](pGraphics) : IAnimationFunction();
}
