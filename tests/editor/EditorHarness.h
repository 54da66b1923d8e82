#pragma once
// The editor of a real plug-in instance, opened in the headless view on the generated skin and
// driven as a user and a host would: mouse events in window points, host changes and chunks, and
// the main run loop's clock for the frame timer, the 20 ms timer and the bubble's fades.
#include "IControls.h"
#include "IGraphicsMac.h"
#include "IGraphicsView.h"
#include "RunLoop.h"
#include "tests/plugin/HostDouble.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace edtest
{
namespace fs = std::filesystem;
using namespace iplug::igraphics;

inline const char* const kSkinFiles[] = {
    "BG.png",        "BG@2x.png",   "WFADER.png",        "WFADER@2x.png", "OFADER.png",
    "OFADER@2x.png", "WBUTTON.png", "WBUTTON@2x.png",    "OBUTTON.png",   "OBUTTON@2x.png",
    "OVER.png",      "OVER@2x.png", "Roboto-Regular.ttf"};

// A music folder whose Quillmere/Resources holds the built skin, less the files left out.
class SkinFolder
{
public:
  explicit SkinFolder(const std::set<std::string>& leaveOut = {})
  {
    char tmpl[] = "/tmp/quillmere_editor_test_XXXXXX";
    mRoot = mkdtemp(tmpl);
    const fs::path resources = mRoot / "Quillmere" / "Resources";
    fs::create_directories(resources);
    for (const char* name : kSkinFiles)
      if (!leaveOut.count(name)) fs::copy_file(fs::path(QUILLMERE_SKIN_DIR) / name, resources / name);
    setenv("XDG_MUSIC_DIR", mRoot.c_str(), 1);
  }
  ~SkinFolder()
  {
    unsetenv("XDG_MUSIC_DIR");
    std::error_code ec;
    fs::remove_all(mRoot, ec);
  }
  SkinFolder(const SkinFolder&) = delete;
  SkinFolder& operator=(const SkinFolder&) = delete;

private:
  fs::path mRoot;
};

// Straight-alpha pixels of a shipped image.
struct Image
{
  int w = 0, h = 0;
  std::vector<uint8_t> px;
  IColor At(int x, int y) const
  {
    const uint8_t* p = &px[(size_t(y) * size_t(w) + size_t(x)) * 4];
    return IColor(p[3], p[0], p[1], p[2]);
  }
};

inline Image LoadSkinImage(const char* name)
{
  Image img;
  int n = 0;
  const std::string path = std::string(QUILLMERE_SKIN_DIR) + "/" + name;
  if (uint8_t* d = stbi_load(path.c_str(), &img.w, &img.h, &n, 4))
  {
    img.px.assign(d, d + size_t(img.w) * size_t(img.h) * 4);
    stbi_image_free(d);
  }
  return img;
}

// The band rows of the layout: band 1 at the bottom.
inline float BandY(int band)
{
  return 457.f - 45.f * float(band - 1);
}
// List indices of the layout.
inline int OnSwitchIdx(int band)
{
  return 1 + band;
}
inline int ModeSwitchIdx(int band)
{
  return 11 + band;
}
inline int EqFaderIdx(int band)
{
  return 20 + 2 * band;
}
inline int SatFaderIdx(int band)
{
  return 21 + 2 * band;
}
constexpr int kMainIdx = 1, kInputIdx = 42, kOutputIdx = 43, kMixIdx = 44, kOversampleIdx = 45;

class Editor
{
public:
  static constexpr double kFrameMs = 1000.0 / 60.0;

  explicit Editor(const std::set<std::string>& leaveOut = {}, float screenScale = 1.f) : mSkin(leaveOut)
  {
    IGraphicsView::SetMainScreenScale(screenScale);
    EXPECT_TRUE(host.CreateAndInitialize());
    Open();
  }
  ~Editor()
  {
    Close();
    IGraphicsView::SetMainScreenScale(1.f);
  }

  Quillmere& Plug() const { return host.Plug(); }
  void Open() { mView = static_cast<IGraphicsView*>(Plug().OpenWindow(nullptr)); }
  void Close()
  {
    Plug().CloseWindow();
    mView = nullptr;
  }
  bool IsOpen() const { return Plug().GetUI() != nullptr; }
  IGraphics& UI() const { return *Plug().GetUI(); }
  IGraphicsView& View() const { return *mView; }
  IControl* Control(int idx) const { return UI().GetControl(idx); }
  IBubbleControl& Bubble() const { return *UI().GetBubbleControl(0); }
  double Param(int idx) const { return Plug().GetParam(idx)->GetNormalized(); }

  // Runs the main loop for ms: frames, the 20 ms timer, the bubble's fades.
  void Run(double ms) { iplug::RunLoop::Main().Advance(ms); }
  void Frame() { Run(kFrameMs); }

  // Mouse, in editor points at the current draw scale.
  float S() const { return UI().GetDrawScale(); }
  void Down(float x, float y, int clicks = 1, IMouseMod mod = IMouseMod(true))
  {
    View().MouseDown(x * S(), y * S(), clicks, mod);
  }
  void Up(float x, float y) { View().MouseUp(x * S(), y * S()); }
  void Drag(float x, float y, IMouseMod mod = IMouseMod(true)) { View().MouseDragged(x * S(), y * S(), mod); }
  void Click(float x, float y, int clicks = 1)
  {
    Down(x, y, clicks);
    Up(x, y);
  }
  // A double or triple click: presses with click counts 1, 2, ...
  void MultiClick(float x, float y, int n)
  {
    for (int i = 1; i <= n; ++i) Click(x, y, i);
  }
  void Wheel(float x, float y, float d, IMouseMod mod = IMouseMod())
  {
    View().ScrollWheel(x * S(), y * S(), d, mod);
  }
  // The centre of a control's rectangle, in editor points.
  float CX(int idx) const { return Control(idx)->GetRECT().MW(); }
  float CY(int idx) const { return Control(idx)->GetRECT().MH(); }

  // A host change: the parameter at once, the control after the next 20 ms tick.
  void HostSet(int paramIdx, double normalized)
  {
    EXPECT_EQ(host.SetParam(paramIdx, normalized), AAX_SUCCESS);
  }

  // The state chunk with the editor fields replaced.
  std::vector<uint8_t> ChunkWithEditor(int32_t w, int32_t h, float s) const
  {
    std::vector<uint8_t> chunk = host.SaveChunk();
    std::memcpy(chunk.data(), &w, 4);
    std::memcpy(chunk.data() + 4, &h, 4);
    std::memcpy(chunk.data() + 8, &s, 4);
    return chunk;
  }
  static void ReadEditorFields(const std::vector<uint8_t>& chunk, int32_t& w, int32_t& h, float& s)
  {
    std::memcpy(&w, chunk.data(), 4);
    std::memcpy(&h, chunk.data() + 4, 4);
    std::memcpy(&s, chunk.data() + 8, 4);
  }

  mutable HostDouble host;

private:
  SkinFolder mSkin;
  IGraphicsView* mView = nullptr;
};

} // namespace edtest
