// The editor's event path: random mouse events (presses, double-clicks, drags, releases, moves,
// wheel, right button, exits) with random modifiers, at controls, anywhere in the window and far
// outside it, interleaved with host changes, state restores, frame ticks, backing-scale changes
// and closing and reopening. Nothing may crash; every parameter stays in range, the context's
// scale within its limits, and every gesture touch the host sees is matched by one release.
#include "IControls.h"
#include "IGraphics.h"
#include "IGraphicsView.h"
#include "PlugChecks.h"
#include "RunLoop.h"

#include <filesystem>
#include <limits>
#include <map>

namespace
{
namespace fs = std::filesystem;
using namespace iplug::igraphics;

const char* const kSkinFiles[] = {
    "BG.png",        "BG@2x.png",   "WFADER.png",        "WFADER@2x.png", "OFADER.png",
    "OFADER@2x.png", "WBUTTON.png", "WBUTTON@2x.png",    "OBUTTON.png",   "OBUTTON@2x.png",
    "OVER.png",      "OVER@2x.png", "Roboto-Regular.ttf"};

// Gesture bookkeeping from the host's side: per identifier, touches not yet released.
class Gestures
{
public:
  void Follow(const HostDouble& host)
  {
    for (; mSeen < host.mRequests.size(); ++mSeen)
    {
      const HostDouble::Request& r = host.mRequests[mSeen];
      if (mTrace) std::fprintf(stderr, "  host: %s '%s' %g\n", kKinds[r.kind], r.id.c_str(), r.value);
      if (r.kind == HostDouble::Request::kTouch)
      {
        FUZZ_CHECK(mOpen[r.id] == 0, "a second touch of '%s' before its release", r.id.c_str());
        ++mOpen[r.id];
      }
      else if (r.kind == HostDouble::Request::kRelease)
      {
        FUZZ_CHECK(mOpen[r.id] == 1, "a release of '%s' without a touch", r.id.c_str());
        --mOpen[r.id];
      }
    }
  }
  void CheckAllReleased() const
  {
    for (const auto& [id, open] : mOpen) FUZZ_CHECK(open == 0, "'%s' touched and never released", id.c_str());
  }

  bool mTrace = false;

private:
  static constexpr const char* kKinds[] = {"touch", "value", "release"};
  size_t mSeen = 0;
  std::map<std::string, int> mOpen;
};

IMouseMod Modifiers(fuzz::FuzzInput& in)
{
  const uint8_t b = in.Byte();
  return IMouseMod((b & 1) != 0, (b & 2) != 0, (b & 4) != 0, (b & 8) != 0, (b & 16) != 0);
}

// A point in window points: on a control, anywhere in the window, or far outside.
void Point(fuzz::FuzzInput& in, const IGraphics& ui, float& x, float& y)
{
  const float s = ui.GetDrawScale();
  switch (in.Byte() % 4)
  {
  case 0:
  case 1:
    if (const IControl* c = ui.GetControl(in.Range(0, ui.NControls() - 1)))
    {
      const IRECT r = c->GetRECT();
      x = (r.L + r.W() * float(in.Byte()) / 255.f) * s;
      y = (r.T + r.H() * float(in.Byte()) / 255.f) * s;
      return;
    }
    [[fallthrough]];
  case 2:
    x = ui.WindowWidth() * float(in.Range(-100, 1100)) / 1000.f;
    y = ui.WindowHeight() * float(in.Range(-100, 1100)) / 1000.f;
    return;
  default:
    x = float(in.Range(-2000000, 2000000));
    y = float(in.Range(-2000000, 2000000));
  }
}

// What a platform view reports for a wheel step: small steps, sometimes absurd ones, always finite.
float WheelDelta(fuzz::FuzzInput& in)
{
  switch (in.Byte() % 6)
  {
  case 0:
    return std::numeric_limits<float>::max();
  case 1:
    return -std::numeric_limits<float>::max();
  case 2:
    return float(in.Range(-1000000, 1000000));
  default:
    return float(in.Range(-100, 100)) / 10.f;
  }
}

void CheckContext(const IGraphics& ui)
{
  const float s = ui.GetDrawScale();
  FUZZ_CHECK(std::isfinite(s) && s >= ui.GetMinScale() && s <= ui.GetMaxScale(),
             "draw scale %g outside %g ... %g", double(s), double(ui.GetMinScale()),
             double(ui.GetMaxScale()));
  FUZZ_CHECK(ui.Width() > 0 && ui.Height() > 0, "size %d x %d", ui.Width(), ui.Height());
  for (int i = 0; i < ui.NControls(); ++i)
  {
    const double v = ui.GetControl(i)->GetValue();
    FUZZ_CHECK(v >= 0.0 && v <= 1.0, "control %d holds %g", i, v);
  }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
  // The editor finds its skin in the music folder's Quillmere/Resources.
  static const fs::path root =
      fs::temp_directory_path() / ("quillmere-fuzz-skin-" + std::to_string(getpid()));
  const fs::path resources = root / "Quillmere" / "Resources";
  fs::create_directories(resources);
  for (const char* name : kSkinFiles)
    fs::copy_file(fs::path(QUILLMERE_SKIN_DIR) / name, resources / name,
                  fs::copy_options::overwrite_existing);
  setenv("XDG_MUSIC_DIR", root.c_str(), 1);
  std::atexit([] { fs::remove_all(root); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  fuzz::FuzzInput in(data, size);
  // Opening the editor (layout, images, font) costs far more than the events, so one instance
  // and its editor serve every input, brought back to the same start each time. It is never
  // destroyed: the kit's timers must not outlive the main run loop.
  static HostDouble& host = *new HostDouble;
  static const bool created = host.CreateAndInitialize();
  FUZZ_CHECK(created, "no instance");
  Quillmere& plug = host.Plug();
  static const std::vector<uint8_t> defaults = host.SaveChunk();
  auto view = [&] { return static_cast<IGraphicsView*>(plug.OpenWindow(nullptr)); };
  static IGraphicsView* v = nullptr;
  if (!plug.GetUI()) v = view();
  FUZZ_CHECK(v && plug.GetUI(), "the editor did not open");
  v->MouseUp(-1e6f, -1e6f);
  if (v->GetBackingScale() != 1.f) v->SetBackingScale(1.f); // reloads every image
  FUZZ_CHECK(host.RestoreChunk(defaults) == AAX_SUCCESS, "defaults refused");
  plug.GetUI()->Resize(plug.GetDefaultEditorWidth(), plug.GetDefaultEditorHeight(), 1.f);
  iplug::RunLoop::Main().Advance(250);
  host.mRequests.clear();

  Gestures gestures;
  // QUILLMERE_FUZZ_TRACE=1 prints the operations of an input and what the host heard.
  gestures.mTrace = std::getenv("QUILLMERE_FUZZ_TRACE") != nullptr;
  std::vector<uint8_t> saved = defaults;
  float x = 0.f, y = 0.f;

  for (int op = 0; op < 100 && !in.Empty(); ++op)
  {
    const uint8_t what = in.Byte() % 16;
    IGraphics* ui = plug.GetUI();
    if (what <= 6 && ui) Point(in, *ui, x, y);
    if (gestures.mTrace)
      std::fprintf(stderr, "op %d at %g, %g (control %d)\n", what, double(x), double(y),
                   ui ? ui->GetMouseControlIdx(x / ui->GetDrawScale(), y / ui->GetDrawScale()) : -9);
    switch (what)
    {
    case 0:
      if (v)
      {
        const int clicks = in.Range(1, 4); // read in order: argument order is the compiler's
        v->MouseDown(x, y, clicks, Modifiers(in));
      }
      break;
    case 1:
      if (v) v->MouseUp(x, y, Modifiers(in));
      break;
    case 2:
    case 3:
      if (v) v->MouseDragged(x, y, Modifiers(in));
      break;
    case 4:
      if (v) v->MouseMoved(x, y, Modifiers(in));
      break;
    case 5:
      if (v)
      {
        const float delta = WheelDelta(in);
        v->ScrollWheel(x, y, delta, Modifiers(in));
      }
      break;
    case 6:
      if (v) v->RightMouseDown(x, y, Modifiers(in));
      break;
    case 7:
      if (v) v->MouseExited();
      break;
    case 8:
    case 9:
      iplug::RunLoop::Main().Advance(in.Range(0, 200));
      break;
    case 10:
    {
      const int idx = in.Range(0, Quillmere::kNumParams - 1);
      host.SetParam(idx, in.Edgy(0.0, 1.0));
    }
    break;
    case 11:
      saved = host.SaveChunk();
      break;
    case 12:
    {
      // The last saved state, or that state with some of its bytes replaced.
      std::vector<uint8_t> chunk = saved;
      const int changes = in.Byte() % 4;
      for (int i = 0; i < changes && !chunk.empty(); ++i)
      {
        const int at = in.Range(0, static_cast<int>(chunk.size()) - 1);
        chunk[static_cast<size_t>(at)] = in.Byte();
      }
      FUZZ_CHECK(host.RestoreChunk(chunk) == AAX_SUCCESS, "restore refused");
      break;
    }
    case 13: // rarer than the others, as reopening is slow
      if (in.Byte() % 4 != 0)
        break;
      else if (v)
      {
        plug.CloseWindow();
        v = nullptr;
        gestures.Follow(host);
        gestures.CheckAllReleased();
      }
      else
      {
        v = view();
        FUZZ_CHECK(v, "the editor did not reopen");
      }
      break;
    case 14: // a move to a display of another scale: also slow, it reloads every image
      if (v && in.Byte() % 4 == 0) v->SetBackingScale(v->GetBackingScale() == 1.f ? 2.f : 1.f);
      break;
    default:
      fuzz::RenderFiniteAndCheck(host, in.Range(1, 64), 1);
      break;
    }
    gestures.Follow(host);
    fuzz::CheckParameters(host);
    if (plug.GetUI()) CheckContext(*plug.GetUI());
  }

  // Whatever was held is let go: no gesture stays open.
  if (v) v->MouseUp(x, y);
  iplug::RunLoop::Main().Advance(100);
  gestures.Follow(host);
  gestures.CheckAllReleased();
  fuzz::CheckParameters(host);
  return 0;
}
