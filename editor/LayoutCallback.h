#pragma once
// The editor's layout callable: attaches the whole editor to a new graphics context.
namespace iplug::igraphics
{
class IGraphics;
}

struct LayoutCallback
{
  void operator()(iplug::igraphics::IGraphics* pGraphics) const;
};
