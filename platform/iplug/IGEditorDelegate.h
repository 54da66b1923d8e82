#pragma once
// The editor delegate of the graphics layer: makes a graphics context through the plug-in's
// make-graphics callable at every opening of the editor, lays it out through the layout callable,
// keeps the open context and remembers the editor's width, height and scale while it is closed
// (0, 0, 0.0 for a new instance) for the saved state and the next opening.
#include "IByteChunk.h"
#include "IEditorDelegate.h"

#include <atomic>
#include <functional>

namespace iplug
{
namespace igraphics
{
class IGraphics;
}

class IGEditorDelegate : public IEditorDelegate
{
public:
  using MakeGraphicsFunc = std::function<igraphics::IGraphics*()>;
  using LayoutFunc = std::function<void(igraphics::IGraphics*)>;

  explicit IGEditorDelegate(int nParams);
  // Closes a still-open editor.
  ~IGEditorDelegate() override;

  // Main thread. Opening makes a context (once while none is held), applies the remembered size
  // and scale when all three are non-zero, creates the view and lays it out; the result is the
  // platform view, or null when no context could be made.
  virtual void* OpenWindow(void* pParent);
  // Main thread. Remembers the context's width, height and scale, closes the view and deletes
  // the context.
  virtual void CloseWindow();

  // The make-graphics callable's result (the caller keeps it); null when none is set.
  igraphics::IGraphics* CreateGraphics() { return mMakeGraphicsFunc ? mMakeGraphicsFunc() : nullptr; }
  // Runs the layout callable on the context; nothing when none is set.
  void LayoutUI(igraphics::IGraphics* pGraphics)
  {
    if (mLayoutFunc) mLayoutFunc(pGraphics);
  }

  // Appends int32 width, int32 height, float32 scale: the open context's, else the remembered ones.
  // Host thread; allocates in the chunk.
  virtual bool SerializeEditorState(IByteChunk& chunk) const;
  // Reads the three fields at startPos, each only if the one before it was there; a field that is
  // not there reads as 0, and so does a negative width or height or a scale that is negative or
  // not finite. Editor closed: the three replace the remembered values. Editor open: applied by a
  // resize when all three are non-zero. Returns startPos + 12, or -1 when a field was missing.
  virtual int UnserializeEditorState(const IByteChunk& chunk, int startPos);

  // Editor controls bound to paramIdx take the value, except one held by the mouse.
  void SendParameterValueFromDelegate(int paramIdx, double value, bool normalized) override;

  igraphics::IGraphics* GetUI() const { return mGraphics.load(std::memory_order_acquire); }
  bool HasMakeGraphicsFunc() const { return static_cast<bool>(mMakeGraphicsFunc); }
  bool HasLayoutFunc() const { return static_cast<bool>(mLayoutFunc); }

  int RememberedWidth() const { return mRememberedWidth.load(std::memory_order_relaxed); }
  int RememberedHeight() const { return mRememberedHeight.load(std::memory_order_relaxed); }
  float RememberedScale() const { return mRememberedScale.load(std::memory_order_relaxed); }
  void SetRememberedEditorState(int width, int height, float scale);

  // The configured editor size (what the host is told before the editor changes it) and the
  // limits that clamp every resize.
  int GetDefaultEditorWidth() const { return mDefaultWidth; }
  int GetDefaultEditorHeight() const { return mDefaultHeight; }
  int GetMinWidth() const { return mMinWidth; }
  int GetMaxWidth() const { return mMaxWidth; }
  int GetMinHeight() const { return mMinHeight; }
  int GetMaxHeight() const { return mMaxHeight; }
  bool GetHostResize() const { return mHostResize; }
  // The open editor's size, else the configured one.
  int GetEditorWidth() const;
  int GetEditorHeight() const;

protected:
  void SetEditorSizeAndLimits(int width, int height, int minWidth, int maxWidth, int minHeight, int maxHeight,
                              bool hostResize);
  // The open context's width, height and draw scale (only while GetUI() is not null).
  void GetOpenEditorState(int& width, int& height, float& scale) const;
  // Applies a restored size and scale to the open context (all three non-zero).
  void ResizeOpenEditor(int width, int height, float scale);

  // Slots for the plug-in's two callables; empty until the plug-in's constructor fills them.
  MakeGraphicsFunc mMakeGraphicsFunc;
  LayoutFunc mLayoutFunc;
  // The open context, owned by the delegate; written on the main thread, read by state saves.
  std::atomic<igraphics::IGraphics*> mGraphics{nullptr};

private:
  std::atomic<int> mRememberedWidth{0};
  std::atomic<int> mRememberedHeight{0};
  std::atomic<float> mRememberedScale{0.0f};
  int mDefaultWidth = 0;
  int mDefaultHeight = 0;
  int mMinWidth = 0;
  int mMaxWidth = 0;
  int mMinHeight = 0;
  int mMaxHeight = 0;
  bool mHostResize = false;
};
} // namespace iplug
