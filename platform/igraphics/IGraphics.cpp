/*
 * Routes mouse input to controls, wraps their value changes in host gestures, and redraws the
 * editor when something is marked. A press finds the topmost control, captures it and opens a
 * gesture; drags follow the capture until release closes both. Size changes are clamped, stored,
 * published for other threads and then passed to the controls. Each frame tick runs animations
 * before testing for redraw, and a draw repaints everything in stacking order. Work from other
 * threads waits in a locked queue until the main thread runs it.
 */
#include "IGraphics.h"

#include "IGEditorDelegate.h"
#include "IGraphicsResources.h"
#include "IGraphicsView.h"
#include "RunLoop.h"

#include <fstream>
#include <iterator>

namespace iplug::igraphics
{

IGraphics::IGraphics(IGEditorDelegate& dlg, int w, int h, int fps, float scale)
    : mDelegate(dlg), mWidth(w), mHeight(h), mFPS(fps), mDrawScale(scale), mMinScale(scale / 2.f),
      mMaxScale(scale * 2.f)
{
  // Without two positive maxima the wide default limits stay in force.
  if (dlg.GetMaxWidth() > 0 && dlg.GetMaxHeight() > 0)
    SetSizeConstraints(dlg.GetMinWidth(), dlg.GetMaxWidth(), dlg.GetMinHeight(), dlg.GetMaxHeight());
  mPublishedWidth.store(w);
  mPublishedHeight.store(h);
  mPublishedScale.store(scale);
}

IGraphics::~IGraphics() = default;

void IGraphics::SetSizeConstraints(int minW, int maxW, int minH, int maxH)
{
  mMinWidth = minW;
  // A maximum below its minimum is raised to it, so Resize has a valid range to clamp to.
  mMaxWidth = std::max(minW, maxW);
  mMinHeight = minH;
  mMaxHeight = std::max(minH, maxH);
}

void IGraphics::Resize(int w, int h, float scale, bool needsPlatformResize)
{
  // Clamping comes before the comparison below, so a drag that goes on past a limit causes no
  // further rescaling.
  w = Clip(w, mMinWidth, mMaxWidth);
  h = Clip(h, mMinHeight, mMaxHeight);
  // Clamping would not reliably remove a NaN, and a stored one would spoil all later scale
  // arithmetic.
  if (!std::isfinite(scale)) return;
  scale = Clip(scale, mMinScale, mMaxScale);
  if (w == mWidth && h == mHeight && scale == mDrawScale) return;

  mWidth = w;
  mHeight = h;
  mDrawScale = scale;
  mPublishedWidth.store(w);
  mPublishedHeight.store(h);
  mPublishedScale.store(scale);
  // The new size is stored and the renderer told before the controls run, because OnRescale reads
  // the size and scale from this context.
  OnSizeChanged();
  for (auto& c : mControls)
  {
    c->OnRescale();
    c->SetDirty(false);
  }
  if (mCornerResizer) mCornerResizer->OnRescale();
  for (auto& b : mBubbleControls) b->OnRescale();
  if (mView && needsPlatformResize) mView->OnWindowResized();
}

void IGraphics::SetScreenScale(float scale)
{
  // The negated comparison also rejects NaN. An unchanged scale returns early and saves reloading
  // the images.
  if (!(scale > 0.f) || !std::isfinite(scale) || scale == mScreenScale) return;
  mScreenScale = scale;
  OnSizeChanged();
  for (auto& c : mControls)
  {
    c->OnRescale();
    c->SetDirty(false);
  }
  if (mCornerResizer) mCornerResizer->OnRescale();
}

std::string IGraphics::LocateResource(const char* fileName) const
{
  return igraphics::LocateResource(fileName ? fileName : "", GetBundleID(), mSharedResourcesSubPath);
}

void IGraphics::AttachCornerResizer(EUIResizerMode mode, bool layoutOnResize, const IColor& color,
                                    const IColor& mouseOverColor, const IColor& dragColor, float size)
{
  mResizerMode = mode;
  mLayoutOnResize = layoutOnResize;
  mCornerResizer =
      std::make_unique<ICornerResizerControl>(GetBounds(), size, color, mouseOverColor, dragColor);
  mCornerResizer->SetDelegate(mDelegate);
  // This must precede OnRescale, which returns at once without a context and would leave the
  // handle unscaled.
  mCornerResizer->SetGraphics(this);
  mCornerResizer->OnInit();
  mCornerResizer->OnResize();
  mCornerResizer->OnRescale();
  mCornerResizer->OnAttached();
}

void IGraphics::AttachBackground(const char* fileName)
{
  auto bg = std::make_unique<IBitmapControl>(0.f, 0.f, LoadBitmap(fileName, 1, false, 0), kNoParameter);
  bg->SetDelegate(mDelegate);
  bg->SetGraphics(this);
  bg->OnInit();
  bg->OnResize();
  bg->OnRescale();
  IControl* raw = bg.get();
  // Index 0 puts the background beneath the other controls and out of reach of mouse-over.
  // Controls already attached move up by one index.
  mControls.insert(mControls.begin(), std::move(bg));
  raw->OnAttached();
}

void IGraphics::AttachBubbleControl(const IText& text)
{
  auto bubble = std::make_unique<IBubbleControl>(text);
  bubble->SetDelegate(mDelegate);
  bubble->SetGraphics(this);
  bubble->OnInit();
  bubble->OnResize();
  bubble->OnRescale();
  IBubbleControl* raw = bubble.get();
  mBubbleControls.push_back(std::move(bubble));
  raw->OnAttached();
}

bool IGraphics::LoadFont(const char* fontID, const char* fileName)
{
  if (!fontID) return false;
  const std::string path = LocateResource(fileName);
  if (path.empty()) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return LoadFontData(fontID, std::move(data));
}

// OnInit, OnResize and OnRescale run before the control is in the list, and before its group is
// set; OnAttached can find it there. The caller must not delete the control afterwards, since the
// list owns it.
IControl* IGraphics::AttachControl(IControl* control, int ctrlTag, const char* group)
{
  if (!control) return nullptr;
  control->SetDelegate(mDelegate);
  control->SetGraphics(this);
  control->SetTag(ctrlTag);
  control->OnInit();
  control->OnResize();
  control->OnRescale();
  control->SetGroup(group);
  mControls.emplace_back(control);
  control->OnAttached();
  return control;
}

void IGraphics::DisableControl(int paramIdx, bool disable)
{
  for (auto& c : mControls)
    if (c->LinkedToParam(paramIdx) > kNoValIdx) c->SetDisabled(disable);
}

void IGraphics::ShowBubbleControl(IControl* caller, float x, float y, const char* str, EDirection dir,
                                  IRECT minimumContentBounds)
{
  if (mBubbleControls.empty()) return;
  mBubbleControls.front()->ShowBubble(caller, x, y, str, dir, minimumContentBounds);
}

bool IGraphics::HasFont(const char* fontID) const
{
  // A face that is not loaded measures 0 x 0, so a positive width for one letter shows that it is
  // present.
  return fontID && MeasureText(IText(DEFAULT_TEXT_SIZE, COLOR_BLACK, fontID), "M").W() > 0.f;
}

int IGraphics::GetMouseControlIdx(float x, float y, bool mouseOver) const
{
  // The handle is drawn above the listed controls, so it is tested before them.
  if (mCornerResizer && !mCornerResizer->IsHidden() && mCornerResizer->GetRECT().Contains(x, y))
    return kCornerResizerIdx;
  const int lowest = mouseOver ? 1 : 0;
  // Later controls are drawn on top, so the search runs backwards. A hidden, disabled or
  // mouse-ignoring control does not block the one beneath it.
  for (int i = NControls() - 1; i >= lowest; --i)
  {
    const IControl* c = mControls[size_t(i)].get();
    if (!c->IsHidden() && !c->GetIgnoreMouse() && !c->IsDisabled() && c->GetRECT().Contains(x, y)) return i;
  }
  return -1;
}

// Tells the host that each bound value is about to change. The control must not be null, and
// EndGesture must follow with the same control.
void IGraphics::BeginGesture(IControl* control)
{
  for (int i = 0; i < control->NVals(); ++i)
    if (control->GetParamIdx(i) > kNoParameter)
      mDelegate.BeginInformHostOfParamChangeFromUI(control->GetParamIdx(i));
  mGestureOpen = true;
}

void IGraphics::EndGesture(IControl* control)
{
  // The flag makes a repeated call do nothing, so the host gets one end for each begin.
  if (!mGestureOpen || !control) return;
  mGestureOpen = false;
  for (int i = 0; i < control->NVals(); ++i)
    if (control->GetParamIdx(i) > kNoParameter)
      mDelegate.EndInformHostOfParamChangeFromUI(control->GetParamIdx(i));
}

void IGraphics::ReleaseMouseCapture()
{
  // The gesture needs the control, so it ends before the pointer is cleared. The control's
  // OnMouseUp is not called.
  EndGesture(mCapturedControl);
  mCapturedControl = nullptr;
}

void IGraphics::OnMouseDown(float x, float y, const IMouseMod& mod)
{
  // A press while another is held (a lost release) ends the earlier gesture first.
  if (mCapturedControl) ReleaseMouseCapture();

  const int idx = GetMouseControlIdx(x, y);
  IControl* control = idx == kCornerResizerIdx ? mCornerResizer.get() : GetControl(idx);
  if (!control) return;

  if (mod.R)
  {
    std::vector<std::string> menu;
    control->CreateContextMenu(menu);
    return; // every menu is empty: nothing to show
  }

  if (control == mCornerResizer.get())
  {
    // The press is kept in window points, the unit OnDragResize receives, together with the scale
    // at that moment.
    mDragStartX = x * mDrawScale;
    mDragStartY = y * mDrawScale;
    mDragStartScale = mDrawScale;
  }

  const int paramIdx = control->GetParamIdx(0);
  // A true answer ends the press here, before capture, so no gesture is left open.
  if (paramIdx > kNoParameter && mDelegate.OfferParamMouseDownToHost(paramIdx, mod.Packed())) return;

  mCapturedControl = control;
  // The gesture opens before the handler runs, because a switch sends its new value from
  // OnMouseDown itself.
  BeginGesture(control);
  control->OnMouseDown(x, y, mod);
}

void IGraphics::OnMouseUp(float x, float y, const IMouseMod& mod)
{
  if (IControl* c = mCapturedControl)
  {
    // The handler runs before the release, so a value it sends still falls inside the gesture.
    c->OnMouseUp(x, y, mod);
    ReleaseMouseCapture();
  }
  // Drags do not update mouse-over, so the pointer may now be above another control.
  if (mEnableMouseOver) OnMouseOver(x, y, mod);
}

void IGraphics::OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod)
{
  if (mCapturedControl) mCapturedControl->OnMouseDrag(x, y, dX, dY, mod);
}

void IGraphics::OnMouseDblClick(float x, float y, const IMouseMod& mod)
{
  if (mCapturedControl) ReleaseMouseCapture();
  const int idx = GetMouseControlIdx(x, y);
  IControl* control = idx == kCornerResizerIdx ? mCornerResizer.get() : GetControl(idx);
  if (!control) return;
  if (control->GetMouseDblAsSingleClick())
  {
    OnMouseDown(x, y, mod);
    return;
  }
  // Captured without opening a gesture, so the release below sends the host nothing.
  mCapturedControl = control;
  control->OnMouseDblClick(x, y, mod);
  ReleaseMouseCapture();
  // A press ended by ReleaseMouseCapture skips the knob's OnMouseUp, which would have shown the
  // cursor again.
  if (mCursorHidden) HideMouseCursor(false);
}

void IGraphics::OnMouseWheel(float x, float y, const IMouseMod& mod, float delta)
{
  const int idx = GetMouseControlIdx(x, y);
  IControl* control = idx == kCornerResizerIdx ? mCornerResizer.get() : GetControl(idx);
  if (!control) return;
  // On the control the mouse holds, the step belongs to the open gesture: a gesture of its own
  // would touch the parameter a second time and release it while it is still held.
  if (control == mCapturedControl)
  {
    control->OnMouseWheel(x, y, mod, delta);
    return;
  }
  // Each step is a gesture of its own: touch, value, release.
  const bool wasOpen = mGestureOpen;
  // EndGesture clears this flag. Saving and restoring it lets another control that is still held
  // receive its own end later.
  mGestureOpen = false;
  BeginGesture(control);
  control->OnMouseWheel(x, y, mod, delta);
  EndGesture(control);
  mGestureOpen = wasOpen;
}

void IGraphics::OnMouseOver(float x, float y, const IMouseMod& mod)
{
  if (!mEnableMouseOver) return;
  const int idx = GetMouseControlIdx(x, y, true);
  IControl* control = idx == kCornerResizerIdx ? mCornerResizer.get() : GetControl(idx);
  if (control != mMouseOverControl)
  {
    // The old control leaves before the new one is entered, so the corner handle can restore the
    // cursor first.
    if (mMouseOverControl) mMouseOverControl->OnMouseOut();
    mMouseOverControl = control;
  }
  if (control) control->OnMouseOver(x, y, mod);
}

void IGraphics::OnMouseOut()
{
  if (mMouseOverControl) mMouseOverControl->OnMouseOut();
  mMouseOverControl = nullptr;
}

void IGraphics::OnDragResize(float x, float y)
{
  if (mResizerMode == EUIResizerMode::Scale)
  {
    if (!(mDragStartX > 0.f) || !(mDragStartY > 0.f)) return;
    // The smaller ratio wins: a press at (600, 400) at scale 1 dragged to (900, 500) gives
    // min(1.5, 1.25) = 1.25. Working from the press values keeps rounding from building up over
    // the drag.
    const float scale = std::min(x * mDragStartScale / mDragStartX, y * mDragStartScale / mDragStartY);
    Resize(mWidth, mHeight, scale, true);
  }
  else
    Resize(int(x / mDrawScale), int(y / mDrawScale), mDrawScale, true);
}

void IGraphics::HideMouseCursor(bool hide)
{
  mCursorHidden = hide;
}

ECursor IGraphics::SetMouseCursor(ECursor cursor)
{
  const ECursor prev = mCursor;
  mCursor = cursor;
  return prev;
}

bool IGraphics::IsDirty()
{
  // Animation comes first because its functions may mark controls that the tests below must see.
  for (auto& c : mControls) c->Animate();
  const double now = GetTimeMs();
  for (auto& b : mBubbleControls) b->AnimateBubble(now);

  bool dirty = false;
  // The call stands left of the || so that IsDirty runs on each control even once one is dirty.
  for (auto& c : mControls) dirty = c->IsDirty() || dirty;
  if (mCornerResizer) dirty = mCornerResizer->IsDirty() || dirty;
  for (auto& b : mBubbleControls) dirty = b->IsDirty() || dirty;
  return dirty;
}

void IGraphics::Draw()
{
  BeginFrame();
  for (auto& c : mControls)
  {
    if (!c->IsHidden()) c->Draw(*this);
    // Hidden controls are marked clean too; otherwise one left dirty would force a redraw on every
    // tick.
    c->SetClean();
  }
  if (mCornerResizer)
  {
    if (!mCornerResizer->IsHidden()) mCornerResizer->Draw(*this);
    mCornerResizer->SetClean();
  }
  for (auto& b : mBubbleControls)
  {
    b->Draw(*this);
    b->SetClean();
  }
  ++mFrameCount;
}

bool IGraphics::OnFrameTick()
{
  if (!IsDirty()) return false;
  Draw();
  return true;
}

double IGraphics::GetTimeMs() const
{
  return RunLoop::Main().NowMs();
}

namespace
{
// The default id matches no running thread, so IsMainThread answers false until SetMainThread has
// run.
std::atomic<std::thread::id> sMainThread{};
}

void IGraphics::SetMainThread()
{
  sMainThread.store(std::this_thread::get_id());
}

bool IGraphics::IsMainThread()
{
  return sMainThread.load() == std::this_thread::get_id();
}

void IGraphics::PostToMainThread(std::function<void()> work)
{
  std::lock_guard<std::mutex> lock(mPendingMutex);
  // The callable must not be empty, since running an empty std::function throws.
  mPending.push_back(std::move(work));
}

void IGraphics::ApplyPendingUpdates()
{
  std::vector<std::function<void()>> work;
  {
    std::lock_guard<std::mutex> lock(mPendingMutex);
    // The queue is emptied under the lock but run outside it, so an item may post more work
    // without deadlock. Such work waits for the next call.
    work.swap(mPending);
  }
  for (auto& w : work) w();
}

void IGraphics::GetPublishedSize(int& w, int& h, float& scale) const
{
  // These atomic copies let other threads avoid the plain members, which the main thread changes.
  w = mPublishedWidth.load();
  h = mPublishedHeight.load();
  scale = mPublishedScale.load();
}

void IGraphics::ForControlWithParam(int paramIdx, const std::function<void(IControl&, int)>& func)
{
  // Each control is passed at most once, with the index LinkedToParam gives. The function must not
  // attach controls, as that would change the list during the loop.
  for (auto& c : mControls)
    if (const int valIdx = c->LinkedToParam(paramIdx); valIdx > kNoValIdx) func(*c, valIdx);
}

std::shared_ptr<const APIBitmap> IGraphics::FindCachedBitmap(const std::string& key) const
{
  std::lock_guard<std::mutex> lock(mBitmapCacheMutex);
  auto it = mBitmapCache.find(key);
  // The returned pointer shares ownership, so the image stays alive if its cache entry is
  // replaced.
  return it == mBitmapCache.end() ? nullptr : it->second;
}

void IGraphics::CacheBitmap(const std::string& key, std::shared_ptr<const APIBitmap> bitmap)
{
  std::lock_guard<std::mutex> lock(mBitmapCacheMutex);
  mBitmapCache[key] = std::move(bitmap);
}

} // namespace iplug::igraphics
