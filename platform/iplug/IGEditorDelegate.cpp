/*
 * Answers size queries and saves or restores editor state from one of two sources: the open
 * context, or the remembered values while there is none. GetUI() decides which one applies. Saving
 * and restoring share one field order: width, height, scale.
 */
#include "IGEditorDelegate.h"

#include <cmath>
#include <cstdint>

namespace iplug
{
IGEditorDelegate::IGEditorDelegate(int nParams) : IEditorDelegate(nParams) {}

IGEditorDelegate::~IGEditorDelegate()
{
  // The qualified name makes plain that no derived override runs here, as the derived part is
  // already destroyed.
  if (GetUI()) IGEditorDelegate::CloseWindow();
}

void IGEditorDelegate::SetEditorSizeAndLimits(int width, int height, int minWidth, int maxWidth,
                                              int minHeight, int maxHeight, bool hostResize)
{
  mDefaultWidth = width;
  mDefaultHeight = height;
  mMinWidth = minWidth;
  mMaxWidth = maxWidth;
  mMinHeight = minHeight;
  mMaxHeight = maxHeight;
  mHostResize = hostResize;
}

void IGEditorDelegate::SetRememberedEditorState(int width, int height, float scale)
{
  mRememberedWidth.store(width, std::memory_order_relaxed);
  mRememberedHeight.store(height, std::memory_order_relaxed);
  mRememberedScale.store(scale, std::memory_order_relaxed);
}

int IGEditorDelegate::GetEditorWidth() const
{
  if (!GetUI()) return mDefaultWidth;
  int w = 0, h = 0;
  float s = 0.0f;
  // The editor may close after the check above. This call looks again under the lock and falls
  // back to the remembered values, so the result is still filled in.
  GetOpenEditorState(w, h, s);
  return w;
}

int IGEditorDelegate::GetEditorHeight() const
{
  if (!GetUI()) return mDefaultHeight;
  int w = 0, h = 0;
  float s = 0.0f;
  GetOpenEditorState(w, h, s);
  return h;
}

bool IGEditorDelegate::SerializeEditorState(IByteChunk& chunk) const
{
  int32_t width = RememberedWidth();
  int32_t height = RememberedHeight();
  float scale = RememberedScale();
  if (GetUI())
  {
    int w = 0, h = 0;
    float s = 0.0f;
    GetOpenEditorState(w, h, s);
    width = w;
    height = h;
    scale = s;
  }
  // These three puts are the saved format, 4 + 4 + 4 = 12 bytes. Their order and types must match
  // the reads in UnserializeEditorState.
  chunk.Put(&width);
  chunk.Put(&height);
  chunk.Put(&scale);
  return true;
}

int IGEditorDelegate::UnserializeEditorState(const IByteChunk& chunk, int startPos)
{
  // Each field is read only if the one before it was there; a failed read leaves its 0.
  int32_t width = 0, height = 0;
  float scale = 0.0f;
  // With 6 bytes left, the width is read, the height fails and pos becomes -1, so the scale is not
  // tried.
  int pos = chunk.Get(&width, startPos);
  if (pos >= 0) pos = chunk.Get(&height, pos);
  if (pos >= 0) pos = chunk.Get(&scale, pos);

  // A damaged field must not give the editor a negative or not-a-number size or scale, nor make
  // the other two apply.
  if (width < 0) width = 0;
  if (height < 0) height = 0;
  // The finite test is needed for not-a-number, which compares false with everything and would
  // pass a plain test for negatives.
  if (!std::isfinite(scale) || scale < 0.0f) scale = 0.0f;

  if (GetUI())
  {
    // A saved 800, -5, 1.0 has become 800, 0, 1.0 by now, so the open editor keeps its present
    // size.
    if (width != 0 && height != 0 && scale != 0.0f) ResizeOpenEditor(width, height, scale);
  }
  else
    SetRememberedEditorState(width, height, scale);
  return pos;
}
} // namespace iplug
