// Milliseconds per editor frame: the plug-in's own editor over the generated skin, every frame a
// full redraw (the mode switches animate and the faders are marked on every frame).
#include "IGraphicsMac.h"
#include "IPlugAAX.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace fs = std::filesystem;
using namespace iplug::igraphics;

namespace
{
// Reaches the skin through the music-folder place of the look-up.
struct SkinFolder
{
  SkinFolder()
  {
#ifdef QUILLMERE_SKIN_DIR
    char tmpl[] = "/tmp/quillmere_bench_XXXXXX";
    root = mkdtemp(tmpl);
    fs::create_directories(root / "Quillmere");
    fs::create_directory_symlink(QUILLMERE_SKIN_DIR, root / "Quillmere" / "Resources");
    setenv("XDG_MUSIC_DIR", root.c_str(), 1);
#endif
  }
  ~SkinFolder()
  {
    std::error_code ec;
    if (!root.empty()) fs::remove_all(root, ec);
  }
  fs::path root;
};

void BM_EditorFrame(benchmark::State& state)
{
  static SkinFolder skin;
  const float drawScale = float(state.range(0));
  const float screenScale = float(state.range(1));
  IGraphicsView::SetMainScreenScale(screenScale);
  std::unique_ptr<iplug::IPlugAAX> plug(MakePlug(iplug::InstanceInfo{}));
  if (!plug || !plug->OpenWindow(nullptr))
  {
    state.SkipWithError("editor did not open");
    return;
  }
  IGraphics* g = plug->GetUI();
  g->Resize(g->Width(), g->Height(), drawScale, true);
  g->OnFrameTick(); // first frame: resampling and glyph caches filled
  for (auto _ : state)
  {
    const bool drew = g->OnFrameTick();
    benchmark::DoNotOptimize(drew);
  }
  state.counters["controls"] = g->NControls();
  state.counters["pixels"] = double(g->GetRenderer()->PixelWidth()) * g->GetRenderer()->PixelHeight();
  plug->CloseWindow();
  IGraphicsView::SetMainScreenScale(1.f);
}
} // namespace

BENCHMARK(BM_EditorFrame)
    ->ArgNames({"draw", "screen"})
    ->Args({1, 1})
    ->Args({2, 1})
    ->Args({1, 2})
    ->Args({2, 2})
    ->Unit(benchmark::kMillisecond);
