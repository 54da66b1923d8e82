#include "editor/GraphicsFactory.h"

// Placeholder until the graphics layer exists: no editor can be made yet.
iplug::igraphics::IGraphics* GraphicsFactory::operator()() const { return nullptr; }

iplug::igraphics::IGraphics* MakeGraphics(iplug::IGEditorDelegate&, int, int, int, float) { return nullptr; }
