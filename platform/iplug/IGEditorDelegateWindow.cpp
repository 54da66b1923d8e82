#include "IGEditorDelegate.h"

// The editor-open parts of the delegate. Without a graphics layer no editor can open, so a
// context the factory might give is kept but nothing is shown.
namespace iplug
{
void* IGEditorDelegate::OpenWindow(void* pParent)
{
  (void)pParent;
  if (!GetUI()) mGraphics.store(CreateGraphics(), std::memory_order_release);
  return nullptr;
}

void IGEditorDelegate::CloseWindow()
{
  mGraphics.store(nullptr, std::memory_order_release);
}

void IGEditorDelegate::GetOpenEditorState(int& width, int& height, float& scale) const
{
  width = RememberedWidth();
  height = RememberedHeight();
  scale = RememberedScale();
}

void IGEditorDelegate::ResizeOpenEditor(int width, int height, float scale)
{
  (void)width;
  (void)height;
  (void)scale;
}

void IGEditorDelegate::SendParameterValueFromDelegate(int paramIdx, double value, bool normalized)
{
  (void)paramIdx;
  (void)value;
  (void)normalized;
}
} // namespace iplug
