#pragma once
// The editor's graphics context: size and scale, the control list with the corner handle and the
// bubble kept apart, the image and font caches, mouse routing and the frame tick. Every operation
// runs on the main thread; the image cache alone is also locked, around each look-up.
#include "IBitmap.h"
#include "IBubbleControl.h"
#include "IControl.h"
#include "IControls.h"
#include "IGraphicsStructs.h"

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <string>
#include <vector>

namespace iplug
{
class IGEditorDelegate;
}

namespace iplug::igraphics
{
class IGraphicsView;
class ISoftRenderer;

class IGraphics
{
public:
  // Records size, frame rate and draw scale; screen scale 1; scale limits half and double `scale`.
  IGraphics(IGEditorDelegate& dlg, int w, int h, int fps = 60, float scale = 1.f);
  virtual ~IGraphics();
  IGraphics(const IGraphics&) = delete;
  IGraphics& operator=(const IGraphics&) = delete;

  int Width() const { return mWidth; }
  int Height() const { return mHeight; }
  int FPS() const { return mFPS; }
  float GetDrawScale() const { return mDrawScale; }
  float GetScreenScale() const { return mScreenScale; }
  float GetTotalScale() const { return mDrawScale * mScreenScale; }
  float GetMinScale() const { return mMinScale; }
  float GetMaxScale() const { return mMaxScale; }
  // The window's size in window points (editor points x draw scale).
  float WindowWidth() const { return float(mWidth) * mDrawScale; }
  float WindowHeight() const { return float(mHeight) * mDrawScale; }
  IRECT GetBounds() const { return IRECT(0.f, 0.f, float(mWidth), float(mHeight)); }
  IGEditorDelegate* GetDelegate() const { return &mDelegate; }

  // Width and height limits that Resize clamps to (none until set).
  void SetSizeConstraints(int minW, int maxW, int minH, int maxH);
  // Clamps width, height and scale, does nothing when nothing changes, otherwise rescales the
  // controls that exist; the layout is never run again.
  void Resize(int w, int h, float scale, bool needsPlatformResize = true);
  // From the platform view: a new backing scale reloads every bitmap; rectangles stay.
  void SetScreenScale(float scale);

  // Names for the resource look-up.
  virtual const char* GetBundleID() const { return ""; }
  void SetSharedResourcesSubPath(const char* name) { mSharedResourcesSubPath = name ? name : ""; }
  const char* GetSharedResourcesSubPath() const { return mSharedResourcesSubPath.c_str(); }
  // The full path of a resource found by the look-up, or an empty text.
  std::string LocateResource(const char* fileName) const;

  // Layout operations.
  void AttachCornerResizer(EUIResizerMode mode = EUIResizerMode::Scale, bool layoutOnResize = false,
                           const IColor& color = COLOR_TRANSLUCENT,
                           const IColor& mouseOverColor = COLOR_BLACK, const IColor& dragColor = COLOR_BLACK,
                           float size = 20.f);
  void AttachBackground(const char* fileName);
  void EnableMouseOver(bool enable) { mEnableMouseOver = enable; }
  bool MouseOverEnabled() const { return mEnableMouseOver; }
  virtual bool PlatformSupportsMultiTouch() const { return false; }
  void EnableMultiTouch(bool enable) { mEnableMultiTouch = enable; }
  bool MultiTouchEnabled() const { return mEnableMultiTouch; }
  void AttachBubbleControl(const IText& text = DEFAULT_TEXT);
  // Registers the font file found by the look-up (plain name only) under fontID; false if missing.
  bool LoadFont(const char* fontID, const char* fileName);
  // Looks the image up at its scales; an empty bitmap when missing or not png, jpg or jpeg.
  // Target scale 0 is the smallest whole number not below the screen scale.
  virtual IBitmap LoadBitmap(const char* fileName, int nStates = 1, bool framesAreHorizontal = false,
                             int targetScale = 0) = 0;
  // Takes ownership; gives the control its delegate and context, runs OnInit, OnResize, OnRescale,
  // stores the group, appends it to the list and runs OnAttached.
  IControl* AttachControl(IControl* control, int ctrlTag = kNoTag, const char* group = "");
  // SetDisabled on every control with a value bound to paramIdx.
  void DisableControl(int paramIdx, bool disable);
  // Hands everything to the first bubble control (multi-touch is off); nothing without one.
  void ShowBubbleControl(IControl* caller, float x, float y, const char* str,
                         EDirection dir = EDirection::Vertical, IRECT minimumContentBounds = IRECT());

  int NControls() const { return int(mControls.size()); }
  IControl* GetControl(int idx) const
  {
    return (idx >= 0 && idx < NControls()) ? mControls[size_t(idx)].get() : nullptr;
  }
  IControl* GetBackgroundControl() const { return GetControl(0); }
  ICornerResizerControl* GetCornerResizer() const { return mCornerResizer.get(); }
  int NBubbleControls() const { return int(mBubbleControls.size()); }
  IBubbleControl* GetBubbleControl(int idx = 0) const
  {
    return (idx >= 0 && idx < NBubbleControls()) ? mBubbleControls[size_t(idx)].get() : nullptr;
  }
  EUIResizerMode GetResizerMode() const { return mResizerMode; }
  bool GetLayoutOnResize() const { return mLayoutOnResize; }
  bool HasFont(const char* fontID) const;

  // Mouse entry points, in editor points.
  void OnMouseDown(float x, float y, const IMouseMod& mod);
  void OnMouseUp(float x, float y, const IMouseMod& mod);
  void OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod);
  void OnMouseDblClick(float x, float y, const IMouseMod& mod);
  void OnMouseWheel(float x, float y, const IMouseMod& mod, float delta);
  // Movement without a button: entry and exit for the control under the mouse.
  void OnMouseOver(float x, float y, const IMouseMod& mod);
  // The mouse left the window.
  void OnMouseOut();
  // The control under the point: -2 the corner handle, -1 none, else the list index. Hidden,
  // mouse-ignoring and disabled controls are passed over; mouse-over never reaches index 0.
  static constexpr int kCornerResizerIdx = -2;
  int GetMouseControlIdx(float x, float y, bool mouseOver = false) const;
  IControl* GetCapturedControl() const { return mCapturedControl; }
  bool ControlIsCaptured(const IControl* control) const { return control && control == mCapturedControl; }
  void ReleaseMouseCapture();
  IControl* GetMouseOverControl() const { return mMouseOverControl; }

  // The corner drag, in window points: scale := min(x s / x0, y s / y0) with s, x0, y0 from the
  // press on the handle.
  void OnDragResize(float x, float y);

  // Cursor requests, recorded by the platform view. SetMouseCursor answers the previous cursor.
  void HideMouseCursor(bool hide = true);
  ECursor SetMouseCursor(ECursor cursor);
  bool IsCursorHidden() const { return mCursorHidden; }
  ECursor GetMouseCursor() const { return mCursor; }

  // Frame tick: Animate on every control in attach order (then the bubble), then whether anything
  // is to be redrawn.
  bool IsDirty();
  // Draws everything: the controls in list order, the corner handle, the bubble; marks them clean.
  void Draw();
  // One tick of the frame timer: IsDirty, then Draw when needed. Answers whether it drew.
  bool OnFrameTick();
  int GetFrameCount() const { return mFrameCount; }

  // Drawing, in editor points; implemented by the renderer.
  virtual void DrawBitmap(const IBitmap& bitmap, const IRECT& dest, int frame, float blend) = 0;
  virtual void FillTriangle(const IColor& color, float x1, float y1, float x2, float y2, float x3,
                            float y3) = 0;
  virtual void FillRoundRect(const IColor& color, const IRECT& rect, float radius) = 0;
  virtual void DrawRoundRect(const IColor& color, const IRECT& rect, float radius, float thickness = 1.f) = 0;
  virtual void DrawText(const IText& text, const char* str, const IRECT& rect) = 0;
  // The text's box (0, 0, width, height); 0 x 0 when the face is not loaded.
  virtual IRECT MeasureText(const IText& text, const char* str) const = 0;
  virtual void SetGlobalAlpha(float alpha) = 0;
  virtual ISoftRenderer* GetRenderer() const { return nullptr; }

  // The platform view; null while the window is closed.
  virtual void* OpenWindow(void* parent) = 0;
  virtual void CloseWindow() = 0;
  IGraphicsView* GetView() const { return mView.get(); }
  // The time of the main run loop's clock.
  double GetTimeMs() const;

  // The main thread is the one that opens editors; recorded at each opening. Any thread.
  static void SetMainThread();
  static bool IsMainThread();
  // Work for the main thread from another one (a restore or a resize arriving off the main
  // thread); run in order by ApplyPendingUpdates from the view's 20 ms timer. Any thread; allocates.
  void PostToMainThread(std::function<void()> work);
  void ApplyPendingUpdates();
  // Width, height and draw scale as last set, readable from any thread.
  void GetPublishedSize(int& w, int& h, float& scale) const;
  // Every control with a value bound to paramIdx, with that value's index. Main thread.
  void ForControlWithParam(int paramIdx, const std::function<void(IControl&, int valIdx)>& func);

protected:
  // Renderer hooks for size changes and font data.
  virtual void OnSizeChanged() {}
  virtual void BeginFrame() {}
  virtual bool LoadFontData(const char* fontID, std::vector<uint8_t> data) = 0;
  // Cached decoded image for a path and a scale; the cache is locked around each look-up.
  std::shared_ptr<const APIBitmap> FindCachedBitmap(const std::string& key) const;
  void CacheBitmap(const std::string& key, std::shared_ptr<const APIBitmap> bitmap);
  void BeginGesture(IControl* control);
  void EndGesture(IControl* control);

  IGEditorDelegate& mDelegate;
  int mWidth, mHeight, mFPS;
  float mDrawScale;
  float mScreenScale = 1.f;
  float mMinScale, mMaxScale;
  int mMinWidth = 0, mMaxWidth = 1 << 20, mMinHeight = 0, mMaxHeight = 1 << 20;
  std::string mSharedResourcesSubPath;

  std::vector<std::unique_ptr<IControl>> mControls;
  std::unique_ptr<ICornerResizerControl> mCornerResizer;
  std::vector<std::unique_ptr<IBubbleControl>> mBubbleControls;
  EUIResizerMode mResizerMode = EUIResizerMode::Scale;
  bool mLayoutOnResize = false;
  bool mEnableMouseOver = false;
  bool mEnableMultiTouch = false;

  IControl* mCapturedControl = nullptr;
  IControl* mMouseOverControl = nullptr;
  bool mGestureOpen = false; // a touch was sent for the captured control
  float mDragStartX = 0.f, mDragStartY = 0.f, mDragStartScale = 1.f;

  bool mCursorHidden = false;
  ECursor mCursor = ECursor::ARROW;
  int mFrameCount = 0;

  std::atomic<int> mPublishedWidth{0}, mPublishedHeight{0};
  std::atomic<float> mPublishedScale{0.f};
  std::mutex mPendingMutex;
  std::vector<std::function<void()>> mPending;

  mutable std::mutex mBitmapCacheMutex;
  std::map<std::string, std::shared_ptr<const APIBitmap>> mBitmapCache;
  std::unique_ptr<IGraphicsView> mView;
};

} // namespace iplug::igraphics
