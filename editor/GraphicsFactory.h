#pragma once
// The editor's make-graphics callable: builds a new graphics context for the delegate at each
// opening of the editor. The caller owns the result.
namespace iplug
{
class IGEditorDelegate;
namespace igraphics
{
class IGraphics;
}
} // namespace iplug

struct GraphicsFactory
{
  iplug::IGEditorDelegate& delegate;
  iplug::igraphics::IGraphics* operator()() const;
};

iplug::igraphics::IGraphics* MakeGraphics(iplug::IGEditorDelegate& dlg, int w, int h, int fps, float scale);
