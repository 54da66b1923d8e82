// ns per call of each primitive. Each iteration runs a buffer of calls so the loop overhead and the
// input generation stay out of the figure; the "per_call" counter is the time of one call.
#include "dsp/Biquad.h"
#include "dsp/OSAA.h"
#include "dsp/OSEQ.h"
#include "dsp/ParamSmoother.h"
#include "dsp/maxiDelayline.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
// Must stay even: BM_OSEQProcess reads x[n] and x[n + 1] in steps of two, so an odd count would
// run past the end of the buffer.
constexpr int kCalls = 256;

// Fixed sum of two sines, so each run of a benchmark sees the same samples. The peak stays below
// 0.5 + 0.25 = 0.75.
std::vector<double> signal()
{
  std::vector<double> x(kCalls);
  for (int n = 0; n < kCalls; ++n) x[n] = 0.5 * std::sin(0.05 * n) + 0.25 * std::sin(0.71 * n);
  return x;
}

void perCall(benchmark::State& state)
{
  // The rate flag multiplies the value by the iteration count and divides by the elapsed time,
  // giving calls per second; kInvert turns that into seconds per call. An iteration of 512 ns, for
  // example, reports 512 / 256 = 2 ns. It holds only for loops that make exactly kCalls calls per
  // iteration.
  state.counters["per_call"] =
      benchmark::Counter(kCalls, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_BiquadProcess(benchmark::State& state)
{
  const auto x = signal();
  // Converted before the timed loop, because process takes a float and the narrowing would
  // otherwise be measured with it.
  std::vector<float> xf(x.begin(), x.end());
  Biquad s(kPeak, 1000.0 / 96000.0, 1.4, 6.0);
  for (auto _ : state)
    for (float v : xf) benchmark::DoNotOptimize(s.process(v));
  perCall(state);
}
BENCHMARK(BM_BiquadProcess);

// One call per iteration, so the benchmark's own time is already the time per call and no counter
// is set.
void BM_BiquadCalc(benchmark::State& state)
{
  Biquad s;
  double g = 0.0;
  for (auto _ : state)
  {
    s.setBiquad(kPeak, 1000.0 / 96000.0, 1.4, g);
    // Sweeps the gain so that both the boost and the cut branch of kPeak are timed and the pow
    // argument keeps changing. It climbs from 0 in steps of 0.01 until it passes 12, then restarts
    // at -12.
    g = g > 12.0 ? -12.0 : g + 0.01;
    benchmark::DoNotOptimize(s.a0);
  }
}
BENCHMARK(BM_BiquadCalc);

void BM_OSAAProcess(benchmark::State& state)
{
  const auto x = signal();
  OSAA f;
  for (auto _ : state)
    for (double v : x) benchmark::DoNotOptimize(f.process(v));
  perCall(state);
}
BENCHMARK(BM_OSAAProcess);

void BM_OSEQProcess(benchmark::State& state)
{
  const auto x = signal();
  OSEQ f;
  // Each call consumes a pair of samples, so the 256 samples make 128 calls. That is why the
  // counter below uses kCalls / 2 instead of perCall.
  for (auto _ : state)
    for (int n = 0; n < kCalls; n += 2) benchmark::DoNotOptimize(f.process(x[n], x[n + 1]));
  state.counters["per_call"] = benchmark::Counter(kCalls / 2, benchmark::Counter::kIsIterationInvariantRate |
                                                                  benchmark::Counter::kInvert);
}
BENCHMARK(BM_OSEQProcess);

void BM_DelayLine(benchmark::State& state)
{
  const auto x = signal();
  auto d = std::make_unique<maxiDelayline>();
  // The delay length comes from the registration below, which runs this once with 16 and once with
  // 80.
  const int size = static_cast<int>(state.range(0));
  for (auto _ : state)
    for (double v : x) benchmark::DoNotOptimize(d->dl(v, size));
  perCall(state);
}
BENCHMARK(BM_DelayLine)->Arg(16)->Arg(80);

void BM_SmootherProcess(benchmark::State& state)
{
  ParamSmoother s;
  s.setSampleRate(48000.0);
  const auto x = signal();
  // The input moves on every call, so the smoother is timed on a changing value rather than a
  // constant one.
  for (auto _ : state)
    for (double v : x) benchmark::DoNotOptimize(s.process(v));
  perCall(state);
}
BENCHMARK(BM_SmootherProcess);
} // namespace

// The block kernels beside the plain calls they replace.
#include "dsp/BiquadCascade.h"
#include "dsp/HalfbandBlock.h"

namespace
{
void BM_CascadeBlock(benchmark::State& state)
{
  const int n = static_cast<int>(state.range(0));
  Biquad s[20];
  // Even indices are the left channel and odd ones the right. The frequencies run from 0.02 to
  // 0.40 of the sample rate, under the 0.5 where the tangent in calcBiquad blows up.
  for (int k = 0; k < 20; ++k) s[k] = Biquad(kPeak, (k + 1) * 0.02, 1.0, 6.0);
  std::vector<float> in(n), outL(n), outR(n);
  for (int j = 0; j < n; ++j) in[j] = static_cast<float>(0.5 * std::sin(0.05 * j));
  for (auto _ : state)
  {
    // Both channels read the same input, which is allowed because the outputs are separate
    // buffers. The section states carry over from one iteration to the next.
    processCascade(s, in.data(), in.data(), outL.data(), outR.data(), n);
    benchmark::DoNotOptimize(outL.data());
  }
  // One frame of the cascade is 20 section steps.
  state.counters["per_section_step"] = benchmark::Counter(
      20.0 * n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
// The wavefront takes n + 9 time steps for n frames, so one frame costs 10 steps while 512 frames
// cost 521. The small sizes show that fixed overhead.
BENCHMARK(BM_CascadeBlock)->Arg(1)->Arg(32)->Arg(512);

// Baseline for BM_CascadeBlock: the same sections, input and counter, so the two figures at n =
// 512 compare directly.
void BM_CascadePlain(benchmark::State& state)
{
  const int n = static_cast<int>(state.range(0));
  Biquad s[20];
  for (int k = 0; k < 20; ++k) s[k] = Biquad(kPeak, (k + 1) * 0.02, 1.0, 6.0);
  std::vector<float> in(n), outL(n), outR(n);
  for (int j = 0; j < n; ++j) in[j] = static_cast<float>(0.5 * std::sin(0.05 * j));
  for (auto _ : state)
  {
    for (int j = 0; j < n; ++j)
    {
      float l = in[j], r = in[j];
      for (int k = 0; k < 10; ++k)
      {
        // Each band feeds the next within its channel, so the ten steps of one channel depend on
        // each other and have to run in this order.
        l = s[2 * k].process(l);
        r = s[2 * k + 1].process(r);
      }
      outL[j] = l;
      outR[j] = r;
    }
    benchmark::DoNotOptimize(outL.data());
  }
  state.counters["per_section_step"] = benchmark::Counter(
      20.0 * n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CascadePlain)->Arg(512);

// Passes as the plug-in runs them: n = 64 per 32-frame host block, 256 per 128-frame chunk;
// the interpolators (step 1) see zero-stuffed input, the decimators (step 2) a full signal.
void BM_OSAABlock(benchmark::State& state)
{
  const int n = static_cast<int>(state.range(0));
  const int step = static_cast<int>(state.range(1));
  const bool stuffed = state.range(2) != 0;
  OSAA f;
  std::vector<double> x(n), y(n);
  // The condition groups as (stuffed && odd j). With stuffing, x[2] is about 0.05 and x[3] is 0;
  // without it, every index gets the sine.
  for (int j = 0; j < n; ++j) x[j] = stuffed && (j & 1) ? 0.0 : 0.5 * std::sin(0.05 * j);
  for (auto _ : state)
  {
    processOSAABlock(f, x.data(), y.data(), n, step);
    benchmark::DoNotOptimize(y.data());
  }
  // The counter divides by the n input samples, for step 2 just as for step 1.
  state.counters["per_call"] =
      benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_OSAABlock)
    ->ArgNames({"n", "step", "stuffed"})
    ->Args({512, 1, 0})
    ->Args({512, 2, 0})
    ->Args({64, 1, 1})
    ->Args({256, 1, 1})
    ->Args({64, 2, 0})
    ->Args({256, 2, 0});

void BM_OSEQBlock(benchmark::State& state)
{
  const int n = static_cast<int>(state.range(0));
  OSEQ f;
  std::vector<double> a(n), b(n), y(n);
  // The two inputs hold n values each, so per_call is the time for one pair, the same unit as in
  // BM_OSEQProcess.
  for (int j = 0; j < n; ++j) a[j] = b[j] = 0.5 * std::sin(0.05 * j);
  for (auto _ : state)
  {
    processOSEQBlock(f, a.data(), b.data(), y.data(), n);
    benchmark::DoNotOptimize(y.data());
  }
  state.counters["per_call"] =
      benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_OSEQBlock)->ArgName("n")->Arg(512)->Arg(32)->Arg(128);
} // namespace

// The saturator's tanh: the lanes against the library call, over the arguments a driven
// saturator gives (the values, their cubes and fourth powers, as one block).
#include "dsp/Tanh.h"
#include "dsp/TanhBlock.h"

namespace
{
// Returns 768 values, interleaved as s, its cube and its fourth power. Since |s| stays below 2.9,
// the cubes stay within about 24.4 and the fourth powers between 0 and about 70.8, so the set
// mixes the curved part of tanh with arguments where it is practically 1.
std::vector<double> saturatorArguments()
{
  std::vector<double> v;
  for (int j = 0; j < 256; ++j)
  {
    const double s = 2.5 * std::sin(0.031 * j) + 0.4 * std::sin(0.77 * j);
    v.push_back(s);
    v.push_back(s * s * s);
    v.push_back(s * s * s * s);
  }
  return v;
}

void BM_TanhBlock(benchmark::State& state)
{
  const std::vector<double> x = saturatorArguments();
  std::vector<double> y(x.size());
  for (auto _ : state)
  {
    // The whole array goes through in one call, while BM_TanhLibrary makes one call per value on
    // the same array; both divide by its size.
    libraryTanhBlock(x.data(), y.data(), static_cast<int>(x.size()));
    benchmark::DoNotOptimize(y.data());
  }
  state.counters["per_value"] =
      benchmark::Counter(static_cast<double>(x.size()),
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TanhBlock);

void BM_TanhLibrary(benchmark::State& state)
{
  const std::vector<double> x = saturatorArguments();
  std::vector<double> y(x.size());
  for (auto _ : state)
  {
    for (std::size_t i = 0; i < x.size(); ++i) y[i] = libraryTanh(x[i]);
    benchmark::DoNotOptimize(y.data());
  }
  state.counters["per_value"] =
      benchmark::Counter(static_cast<double>(x.size()),
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TanhLibrary);
} // namespace
