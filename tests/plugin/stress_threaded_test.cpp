// The whole instance under load from every thread a host uses at once: a render thread at small
// random block sizes, two host threads setting values and restoring, saving and comparing chunks,
// and the main thread running the editor's timers and mouse gestures. Run under ThreadSanitizer in
// CI. Afterwards the instance must be consistent: parameters, host list, saved state and editor
// controls agree, and every gesture touch was released.
#include "HostDouble.h"

#include "IControl.h"
#include "IGraphics.h"
#include "IGraphicsView.h"
#include "RunLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <thread>

namespace
{
namespace fs = std::filesystem;
using namespace iplug::igraphics;
using Clock = std::chrono::steady_clock;

constexpr auto kDuration = std::chrono::seconds(3);

// The editor finds its skin in the music folder's Quillmere/Resources; the tests run in the
// build folder, where the build draws the skin into skin/.
class SkinFolder
{
public:
  SkinFolder()
  {
    char pattern[] = "/tmp/quillmere-stress-XXXXXX";
    mRoot = mkdtemp(pattern);
    const fs::path resources = mRoot / "Quillmere" / "Resources";
    fs::create_directories(resources);
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("skin", ec))
      fs::copy_file(entry.path(), resources / entry.path().filename());
    setenv("XDG_MUSIC_DIR", mRoot.c_str(), 1);
  }
  ~SkinFolder()
  {
    unsetenv("XDG_MUSIC_DIR");
    std::error_code ec;
    fs::remove_all(mRoot, ec);
  }

private:
  fs::path mRoot;
};

// The 45 parameter values of a saved chunk (after the three editor fields).
std::vector<double> ChunkValues(const std::vector<uint8_t>& chunk)
{
  std::vector<double> values(Quillmere::kNumParams);
  if (chunk.size() >= 12 + 8 * values.size())
    std::memcpy(values.data(), chunk.data() + 12, 8 * values.size());
  return values;
}

// A chunk with the editor fields absent (zero) and every value set from the generator.
std::vector<uint8_t> RandomChunk(HostDouble& host, std::mt19937& rng)
{
  std::vector<uint8_t> chunk = host.SaveChunk();
  std::memset(chunk.data(), 0, 12);
  const Quillmere& plug = host.Plug();
  for (int i = 0; i < Quillmere::kNumParams; ++i)
  {
    const iplug::IParam& p = *plug.GetParam(i);
    const double v =
        p.Constrain(p.GetMin() + p.GetRange() * std::uniform_real_distribution<double>(0, 1)(rng));
    std::memcpy(chunk.data() + 12 + 8 * i, &v, 8);
  }
  return chunk;
}
} // namespace

TEST(StressThreads, RenderHostThreadsAndEditorAtOnceEndConsistent)
{
  SkinFolder skin;
  ASSERT_TRUE(fs::exists("skin/BG.png")) << "the skin is not built in " << fs::current_path();
  HostDouble host;
  ASSERT_TRUE(host.CreateAndInitialize());
  Quillmere& plug = host.Plug();
  auto* view = static_cast<IGraphicsView*>(plug.OpenWindow(nullptr));
  ASSERT_NE(view, nullptr);
  ASSERT_NE(plug.GetUI(), nullptr);

  std::mt19937 setup(8);
  const std::vector<uint8_t> chunks[2] = {RandomChunk(host, setup), RandomChunk(host, setup)};
  const auto end = Clock::now() + kDuration;
  std::atomic<bool> renderFinite{true};
  std::atomic<int> renderCalls{0}, hostCalls{0}, refusedRestores{0};
  int mainRounds = 0;

  std::thread render(
      [&]
      {
        std::mt19937 rng(1);
        std::vector<std::vector<float>> in(2, std::vector<float>(64)), out(in);
        for (long n = 0; Clock::now() < end; ++n)
        {
          const int frames = std::uniform_int_distribution<int>(1, 64)(rng);
          for (int c = 0; c < 2; ++c)
            for (int i = 0; i < frames; ++i)
              in[c][i] = 0.5f * std::sin(0.01f * float(n * 64 + i) * float(c + 1));
          host.Render(in, out, frames);
          for (int c = 0; c < 2; ++c)
            for (int i = 0; i < frames; ++i)
              if (!std::isfinite(out[c][i])) renderFinite = false;
          ++renderCalls;
        }
      });
  // One host thread automates values (NaN among them, which must be refused) and now and then
  // restores; the other restores, saves and compares.
  std::thread automation(
      [&]
      {
        std::mt19937 rng(2);
        while (Clock::now() < end)
        {
          const int idx = std::uniform_int_distribution<int>(0, Quillmere::kNumParams - 1)(rng);
          const int pick = std::uniform_int_distribution<int>(0, 19)(rng);
          const double v = pick == 0 ? std::nan("") : std::uniform_real_distribution<double>(-0.2, 1.2)(rng);
          const AAX_Result r = host.SetParam(idx, v);
          if (std::isnan(v) == (r == AAX_SUCCESS)) ++refusedRestores; // counted as a fault below
          if (pick == 1 && host.RestoreChunk(chunks[0]) != AAX_SUCCESS) ++refusedRestores;
          ++hostCalls;
          // Fast automation, yet slow enough that the editor's queue of values from other threads
          // is drained by the main thread instead of growing for the whole run.
          std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
      });
  std::thread state(
      [&]
      {
        for (int n = 0; Clock::now() < end; ++n)
        {
          if (host.RestoreChunk(chunks[n % 2]) != AAX_SUCCESS) ++refusedRestores;
          const std::vector<uint8_t> saved = host.SaveChunk();
          AAX_SPlugInChunk record;
          record.mChunkID = Quillmere::kUniqueID;
          record.mSize = static_cast<uint32_t>(saved.size());
          record.mData = const_cast<uint8_t*>(saved.data());
          bool equal = false;
          if (saved.empty() || host.Effect()->CompareActiveChunk(&record, &equal) != AAX_SUCCESS)
            ++refusedRestores;
          ++hostCalls;
          std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
      });

  // The main thread: gestures on random controls between frames of the run loop.
  {
    std::mt19937 rng(3);
    IGraphics& ui = *plug.GetUI();
    const float s = ui.GetDrawScale();
    for (; Clock::now() < end; ++mainRounds)
    {
      const IControl* c = ui.GetControl(std::uniform_int_distribution<int>(1, ui.NControls() - 1)(rng));
      const IRECT r = c->GetRECT();
      const float x = r.MW() * s, y = r.MH() * s;
      switch (std::uniform_int_distribution<int>(0, 3)(rng))
      {
      case 0:
        view->MouseDown(x, y, 1);
        for (int i = 0; i < 5; ++i)
        {
          view->MouseDragged(x, y - 8.f * float(i) * s);
          iplug::RunLoop::Main().Advance(1000.0 / 60.0);
        }
        view->MouseUp(x, y - 40.f * s);
        break;
      case 1:
        view->MouseDown(x, y, 1);
        view->MouseUp(x, y);
        view->MouseDown(x, y, 2);
        view->MouseUp(x, y);
        break;
      case 2:
        view->ScrollWheel(x, y, 1.f, IMouseMod(false, false, true));
        break;
      default:
        view->MouseMoved(x, y);
        break;
      }
      iplug::RunLoop::Main().Advance(1000.0 / 60.0);
    }
  }
  render.join();
  automation.join();
  state.join();
  EXPECT_TRUE(renderFinite);
  EXPECT_EQ(refusedRestores, 0) << "a valid restore, save or compare was refused, or a NaN taken";
  std::printf("%d render calls, %d host calls, %d editor rounds, %zu gesture requests\n", renderCalls.load(),
              hostCalls.load(), mainRounds, host.mRequests.size());
  EXPECT_GT(renderCalls, 100);
  EXPECT_GT(hostCalls, 100);

  // A last restore from a host thread; once the main loop has run, every side agrees with it.
  // The kit's queue of host changes for the editor keeps 512 and drops the rest, so the restore
  // starts from a drained queue: what this checks is that nothing is lost or reordered below that.
  iplug::RunLoop::Main().Advance(100);
  std::thread([&] { EXPECT_EQ(host.RestoreChunk(chunks[1]), AAX_SUCCESS); }).join();
  iplug::RunLoop::Main().Advance(100);
  const std::vector<double> expected = ChunkValues(chunks[1]);
  EXPECT_EQ(ChunkValues(host.SaveChunk()), expected);
  for (int i = 0; i < Quillmere::kNumParams; ++i)
  {
    const iplug::IParam& p = *plug.GetParam(i);
    EXPECT_EQ(p.Value(), expected[i]) << p.GetName();
    EXPECT_EQ(host.HostValue(std::to_string(i + 1).c_str()), p.GetNormalized()) << p.GetName();
  }
  const IGraphics& ui = *plug.GetUI();
  for (int i = 0; i < ui.NControls(); ++i)
  {
    const IControl& c = *ui.GetControl(i);
    for (int v = 0; v < c.NVals(); ++v)
    {
      if (const iplug::IParam* p = plug.GetParam(c.GetParamIdx(v)))
      {
        EXPECT_DOUBLE_EQ(c.GetValue(v), p->GetNormalized()) << "control " << i << " of " << p->GetName();
      }
    }
  }

  // Every touch the editor sent was released, one for one.
  plug.CloseWindow();
  std::map<std::string, int> open;
  for (const HostDouble::Request& r : host.mRequests)
  {
    const int before = open[r.id];
    if (r.kind == HostDouble::Request::kTouch) open[r.id] = before + 1;
    if (r.kind == HostDouble::Request::kRelease) open[r.id] = before - 1;
    EXPECT_TRUE(open[r.id] == 0 || open[r.id] == 1) << r.id << ": a second touch, or a release without touch";
  }
  for (const auto& [id, n] : open) EXPECT_EQ(n, 0) << id << " left touched";
  EXPECT_FALSE(host.mRequests.empty()) << "the gestures reached no parameter";
}
