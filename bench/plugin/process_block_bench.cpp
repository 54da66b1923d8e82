// The audio callback of a stereo instance at 48 kHz with every band gain non-zero: ns per frame
// and the realtime factor (seconds of audio per second of one core), for the plug-in and for the
// plain per-sample reference model of the same chain.
#include "plugin/Quillmere.h"
#include "reference_chain.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

namespace
{
constexpr double kRate = 48000.0;

void Settings(int oversample, auto&& set)
{
  const double eq[10] = {3.5, -6, 12, -12, 1.5, -2.5, 7, -9, 4.5, -0.5};
  const double sat[10] = {-4, 9, 0.5, -12, 12, 2, -7.5, 5, -1, 8};
  for (int k = 0; k < 10; ++k)
  {
    set(k, eq[k]);
    set(10 + k, sat[k]);
  }
  set(Quillmere::kInputGain, 9);
  set(Quillmere::kOutputGain, -3);
  set(Quillmere::kMix, 80);
  set(Quillmere::kOversample, oversample);
}

// The input streams on from block to block, as a host's does, through a loop of 8192 frames (a
// multiple of every block size below): replaying one block would give each block size other
// audio, and the saturator's cost depends on the signal.
struct Stream
{
  static constexpr int kLoop = 8192;
  Stream() : inL(kLoop), inR(kLoop), outL(kLoop), outR(kLoop)
  {
    for (int j = 0; j < kLoop; ++j)
    {
      inL[j] = 0.5 * std::sin(0.031 * j) + 0.2 * std::sin(0.77 * j);
      inR[j] = 0.4 * std::sin(0.017 * j) + 0.3 * std::sin(0.51 * j);
    }
  }
  // Runs one block of `frames` through `process(in, out, frames)` and moves on.
  void next(int frames, auto&& process)
  {
    double* in[2] = {inL.data() + position, inR.data() + position};
    double* out[2] = {outL.data() + position, outR.data() + position};
    process(in, out, frames);
    benchmark::DoNotOptimize(out[0][0]);
    position = (position + frames) % kLoop;
  }
  std::vector<double> inL, inR, outL, outR;
  int position = 0;
};

// items_per_second counts frames, aggregated over the threads in the threaded cases: divided by
// 48,000 it is the aggregate realtime factor. The two counters are per instance.
void Report(benchmark::State& state, int frames)
{
  using C = benchmark::Counter;
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * frames);
  state.counters["per_frame"] = C(frames, C::kIsIterationInvariantRate | C::kInvert | C::kAvgThreads);
  state.counters["realtime"] = C(frames / kRate, C::kIsIterationInvariantRate | C::kAvgThreads);
}

// A plug-in instance with the settings above, past its glides.
struct Instance
{
  explicit Instance(int oversample) : base(MakePlug(iplug::InstanceInfo{})), q(static_cast<Quillmere&>(*base))
  {
    Settings(oversample,
             [&](int i, double v)
             {
               q.GetParam(i)->Set(v);
               q.OnParamChange(i);
             });
    q.OnReset();
  }
  void next(int frames)
  {
    stream.next(frames, [&](double** in, double** out, int n) { q.ProcessBlock(in, out, n); });
  }
  std::unique_ptr<iplug::IPlugAAX> base;
  Quillmere& q;
  Stream stream;
};

void BM_ProcessBlock(benchmark::State& state)
{
  const int frames = static_cast<int>(state.range(0));
  Instance p(static_cast<int>(state.range(1)));
  for (int w = 0; w < 3000; ++w) p.next(frames); // past the glides
  for (auto _ : state) p.next(frames);
  Report(state, frames);
}

// 32-frame blocks against 512-frame blocks: the same audio through two instances, taking turns
// every 512 frames, so that both meet the machine in the same state (its speed drifts from second
// to second on a shared host). "ratio" is the per-frame cost of the short blocks over that of the
// long ones.
void BM_ShortBlocks(benchmark::State& state)
{
  using Clock = std::chrono::steady_clock;
  Instance shortBlocks(static_cast<int>(state.range(0))), longBlocks(static_cast<int>(state.range(0)));
  for (int w = 0; w < 3000; ++w) shortBlocks.next(32);
  for (int w = 0; w < 200; ++w) longBlocks.next(512);
  Clock::duration inShort{}, inLong{};
  for (auto _ : state)
  {
    const auto t0 = Clock::now();
    for (int b = 0; b < 16; ++b) shortBlocks.next(32);
    const auto t1 = Clock::now();
    longBlocks.next(512);
    const auto t2 = Clock::now();
    inShort += t1 - t0;
    inLong += t2 - t1;
  }
  const double frames = static_cast<double>(state.iterations()) * 512.0;
  const double shortNs = std::chrono::duration<double, std::nano>(inShort).count() / frames;
  const double longNs = std::chrono::duration<double, std::nano>(inLong).count() / frames;
  state.counters["per_frame_32_ns"] = shortNs;
  state.counters["per_frame_512_ns"] = longNs;
  state.counters["ratio"] = shortNs / longNs;
}

void BM_Reference(benchmark::State& state)
{
  const int frames = static_cast<int>(state.range(0));
  auto r = std::make_unique<reference::Chain>();
  r->sampleRate = kRate;
  Settings(static_cast<int>(state.range(1)), [&](int i, double v) { r->set(i, v); });
  r->reset();
  Stream stream;
  auto process = [&](double** in, double** out, int n) { r->process(in, out, n); };
  for (int w = 0; w < 20; ++w) stream.next(frames, process);
  for (auto _ : state) stream.next(frames, process);
  Report(state, frames);
}

void Cases(benchmark::internal::Benchmark* b)
{
  b->ArgNames({"frames", "oversample"});
  for (int os : {0, 1})
    for (int frames : {32, 64, 512, 4096}) b->Args({frames, os});
}

BENCHMARK(BM_ProcessBlock)->Apply(Cases);
BENCHMARK(BM_Reference)->Apply(Cases);
BENCHMARK(BM_ShortBlocks)->ArgName("oversample")->Arg(0)->Arg(1);
// Eight instances, one per thread: aggregate throughput.
BENCHMARK(BM_ProcessBlock)->Args({512, 0})->Args({512, 1})->Threads(8)->UseRealTime();
} // namespace
