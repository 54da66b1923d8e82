#pragma once
// Shared helpers of the graphics-layer tests: a scratch resource folder reached through the music
// folder, generated skin images, and a delegate that records what the controls send it.
#include "IGEditorDelegate.h"
#include "IGraphicsMac.h"
#include "RunLoop.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace igtest
{
namespace fs = std::filesystem;
using namespace iplug::igraphics;

// A temporary music folder holding Quillmere/Resources; removed at the end.
class ScratchResources
{
public:
  ScratchResources()
  {
    char tmpl[] = "/tmp/igraphics_test_XXXXXX";
    mRoot = mkdtemp(tmpl);
    fs::create_directories(Resources());
    setenv("XDG_MUSIC_DIR", mRoot.c_str(), 1);
  }
  ~ScratchResources()
  {
    unsetenv("XDG_MUSIC_DIR");
    std::error_code ec;
    fs::remove_all(mRoot, ec);
  }
  const fs::path& Root() const { return mRoot; }
  fs::path Resources() const { return mRoot / "Quillmere" / "Resources"; }

private:
  fs::path mRoot;
};

// Writes an image of nFrames frames of w x frameH pixels stacked vertically; frame i is filled with
// colours[i] (RGBA), the last colour repeating.
inline void WriteStrip(const fs::path& path, int w, int frameH, int nFrames,
                       const std::vector<IColor>& colours)
{
  std::vector<uint8_t> px(size_t(w) * size_t(frameH) * size_t(nFrames) * 4);
  for (int f = 0; f < nFrames; ++f)
  {
    const IColor& c = colours[size_t(std::min<int>(f, int(colours.size()) - 1))];
    for (int y = 0; y < frameH; ++y)
      for (int x = 0; x < w; ++x)
      {
        uint8_t* p = &px[((size_t(f) * size_t(frameH) + size_t(y)) * size_t(w) + size_t(x)) * 4];
        p[0] = uint8_t(c.R), p[1] = uint8_t(c.G), p[2] = uint8_t(c.B), p[3] = uint8_t(c.A);
      }
  }
  ASSERT_NE(0, stbi_write_png(path.c_str(), w, frameH * nFrames, 4, px.data(), w * 4));
}

inline const char* kFontPath = "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Regular.ttf";

// A delegate with `n` continuous parameters 0..1 that records the gesture calls it receives.
class RecordingDelegate : public iplug::IGEditorDelegate
{
public:
  explicit RecordingDelegate(int n = 8) : IGEditorDelegate(n)
  {
    for (int i = 0; i < n; ++i) GetParam(i)->InitDouble("p", 0.0, 0.0, 1.0, 0.001);
  }

  void BeginInformHostOfParamChangeFromUI(int idx) override { events.push_back({'B', idx}); }
  void EndInformHostOfParamChangeFromUI(int idx) override { events.push_back({'E', idx}); }
  void SendParameterValueFromUI(int idx, double v) override
  {
    events.push_back({'V', idx});
    GetParam(idx)->SetNormalized(v);
  }
  bool OfferParamMouseDownToHost(int idx, uint32_t) override { return idx == hostTakes; }

  void SetLayout(LayoutFunc f) { mLayoutFunc = std::move(f); }
  void SetMakeGraphics(MakeGraphicsFunc f) { mMakeGraphicsFunc = std::move(f); }

  std::string Events() const
  {
    std::string s;
    for (auto& e : events) s += std::string(1, e.first) + std::to_string(e.second) + " ";
    return s;
  }

  std::vector<std::pair<char, int>> events;
  int hostTakes = -2;
};

// A context of 200 x 100 points over the scratch folder, with its view open.
struct OpenGraphics
{
  explicit OpenGraphics(RecordingDelegate& d, int w = 200, int h = 100, float scale = 1.f)
      : g(std::make_unique<IGraphicsMac>(d, w, h, 60, scale))
  {
    g->SetSharedResourcesSubPath("Quillmere");
    g->OpenWindow(nullptr);
    view = g->GetView();
  }
  std::unique_ptr<IGraphicsMac> g;
  IGraphicsView* view = nullptr;
};

inline IMouseMod Left(bool shift = false, bool ctrl = false)
{
  return IMouseMod(true, false, shift, ctrl);
}

} // namespace igtest
