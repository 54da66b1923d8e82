#include "editor/LayoutCallback.h"

// Placeholder until the graphics layer exists.
void LayoutCallback::operator()(iplug::igraphics::IGraphics*) const {}
