// Soak run: an hour of 48 kHz stereo audio (--minutes=N for another length) through one instance
// as a host drives it, in render calls of random length up to the reserved block size, with
// random automation every few hundred frames. Checks every output sample is finite and bounded,
// counts allocations inside the render calls after the first one, and reports the peak resident
// memory after the first block and at the end. Not part of CI: run it by hand,
//   quillmere_soak [--minutes=60]
// and read the counters; the exit status is non-zero when a check failed.
#include "AAX_CEffectParameters.h"
#include "AAX_SIPlugRenderInfo.h"
#include "AAX_StemFormats.h"
#include "IPlugAAX.h"
#include "plugin/Quillmere.h"
#define QUILLMERE_HOOK_MALLOC
#include "tests/AllocationHooks.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace
{
constexpr double kSampleRate = 48000.0;
constexpr int kMaxBlock = 512;
// The loudest output the chain can give for this input with every gain at its top is far below
// this; anything above it means the chain ran away.
constexpr float kBound = 1000.f;

double gMinutes = 60.0;
bool gFailed = false;

// Counted only while the render thread is inside a render call after the first.
thread_local bool tCounting = false;
std::atomic<long> gRenderAllocations{0};

void Count()
{
  if (tCounting) gRenderAllocations.fetch_add(1, std::memory_order_relaxed);
}

// Resident memory in KiB from the kernel: the current size and the peak so far.
long StatusKiB(const char* field)
{
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind(field, 0) == 0) return std::strtol(line.c_str() + std::strlen(field), nullptr, 10);
  return -1;
}

// A host that asks nothing of the render thread but a store.
class SoakHost final : public AAX_VController, public AAX_IAutomationDelegate
{
public:
  AAX_Result GetSampleRate(double* rate) const override
  {
    *rate = kSampleRate;
    return AAX_SUCCESS;
  }
  AAX_Result GetInputStemFormat(AAX_EStemFormat* format) const override
  {
    *format = AAX_StemFormatForChannels(2);
    return AAX_SUCCESS;
  }
  AAX_Result GetOutputStemFormat(AAX_EStemFormat* format) const override
  {
    *format = AAX_StemFormatForChannels(2);
    return AAX_SUCCESS;
  }
  AAX_Result SetSignalLatency(int32_t samples) override
  {
    latency.store(samples, std::memory_order_relaxed);
    return AAX_SUCCESS;
  }
  AAX_Result PostTouchRequest(const char*) override { return AAX_SUCCESS; }
  AAX_Result PostSetValueRequest(const char*, double) override { return AAX_SUCCESS; }
  AAX_Result PostReleaseRequest(const char*) override { return AAX_SUCCESS; }

  std::atomic<int32_t> latency{0};
};

void Soak(benchmark::State& state)
{
  SoakHost host;
  AAX_CEffectParameters* effect = iplug::IPlugAAX::Create();
  if (!effect || effect->Initialize(&host, &host) != AAX_SUCCESS)
  {
    state.SkipWithError("no instance");
    gFailed = true;
    return;
  }
  AAX_CIPlugParameters* self = static_cast<iplug::IPlugAAX*>(effect);

  std::vector<float> in[2] = {std::vector<float>(kMaxBlock), std::vector<float>(kMaxBlock)};
  std::vector<float> out[2] = {std::vector<float>(kMaxBlock), std::vector<float>(kMaxBlock)};
  float* inPtr[2] = {in[0].data(), in[1].data()};
  float* outPtr[2] = {out[0].data(), out[1].data()};
  int32_t frames = 0;
  AAX_SIPlugRenderInfo info;
  info.mAudioInputs = inPtr;
  info.mAudioOutputs = outPtr;
  info.mNumSamples = &frames;
  info.mPluginParameters = &self;

  std::mt19937 rng(2026);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::vector<std::string> ids;
  for (int i = 0; i < Quillmere::kNumParams; ++i) ids.push_back(std::to_string(i + 1));

  const long long total = static_cast<long long>(gMinutes * 60.0 * kSampleRate);
  long long done = 0, nextAutomation = 0, nonFinite = 0, outOfBound = 0, automationChanges = 0, calls = 0;
  float peak = 0.f;
  long rssStart = 0, peakStart = 0, rssMax = 0;
  double phase = 0.0;

  for (auto _ : state)
  {
    while (done < total)
    {
      if (done >= nextAutomation)
      {
        // One to three parameters, the main switch and oversampling more rarely than the rest.
        const int n = std::uniform_int_distribution<int>(1, 3)(rng);
        for (int k = 0; k < n; ++k)
        {
          int idx = std::uniform_int_distribution<int>(0, Quillmere::kNumParams - 1)(rng);
          if ((idx == Quillmere::kMainBypass || idx == Quillmere::kOversample) && unit(rng) < 0.9) idx = 0;
          effect->SetParameterNormalizedValue(ids[static_cast<size_t>(idx)].c_str(), unit(rng));
          ++automationChanges;
        }
        nextAutomation = done + std::uniform_int_distribution<int>(100, 600)(rng);
      }
      // The first call takes the reserved size; later ones any length up to it.
      frames = calls == 0 ? kMaxBlock : std::uniform_int_distribution<int>(1, kMaxBlock)(rng);
      frames = static_cast<int32_t>(std::min<long long>(frames, total - done));
      for (int i = 0; i < frames; ++i)
      {
        phase += 2.0 * M_PI * 220.0 / kSampleRate;
        const float noise = static_cast<float>(unit(rng) - 0.5) * 0.2f;
        in[0][i] = 0.4f * static_cast<float>(std::sin(phase)) + noise;
        in[1][i] = 0.4f * static_cast<float>(std::sin(1.5 * phase)) - noise;
      }

      tCounting = calls > 0;
      self->RenderAudio(&info);
      tCounting = false;

      for (int c = 0; c < 2; ++c)
        for (int i = 0; i < frames; ++i)
        {
          const float y = out[c][i];
          if (!std::isfinite(y))
            ++nonFinite;
          else if (std::fabs(y) > kBound)
            ++outOfBound;
          else
            peak = std::max(peak, std::fabs(y));
        }
      if (calls == 0)
      {
        rssStart = StatusKiB("VmRSS:");
        peakStart = StatusKiB("VmHWM:");
      }
      if (calls % 20000 == 0) rssMax = std::max(rssMax, StatusKiB("VmRSS:"));
      done += frames;
      ++calls;
    }
  }
  const long rssEnd = StatusKiB("VmRSS:"), peakEnd = StatusKiB("VmHWM:");
  effect->Release();

  state.counters["audio_minutes"] = static_cast<double>(done) / kSampleRate / 60.0;
  state.counters["render_calls"] = static_cast<double>(calls);
  state.counters["automation_changes"] = static_cast<double>(automationChanges);
  state.counters["allocs_after_first"] = static_cast<double>(gRenderAllocations.load());
  state.counters["non_finite"] = static_cast<double>(nonFinite);
  state.counters["out_of_bound"] = static_cast<double>(outOfBound);
  state.counters["peak_out"] = peak;
  state.counters["rss_start_kib"] = static_cast<double>(rssStart);
  state.counters["rss_end_kib"] = static_cast<double>(rssEnd);
  state.counters["peak_rss_start_kib"] = static_cast<double>(peakStart);
  state.counters["peak_rss_end_kib"] = static_cast<double>(peakEnd);
  state.counters["realtime_factor"] =
      benchmark::Counter(static_cast<double>(done) / kSampleRate, benchmark::Counter::kIsRate);
  std::printf(
      "soak: %.1f minutes of audio in %lld calls: %lld non-finite, %lld above %g (peak %.3f), %ld "
      "allocations in render calls after the first; resident %ld -> %ld KiB (max %ld), peak %ld -> %ld "
      "KiB\n",
      static_cast<double>(done) / kSampleRate / 60.0, calls, nonFinite, outOfBound, double(kBound),
      double(peak), gRenderAllocations.load(), rssStart, rssEnd, rssMax, peakStart, peakEnd);
  // The peak may grow by what the kernel and the allocator round up; a leak grows with the run.
  if (nonFinite || outOfBound || gRenderAllocations.load() || peakEnd > peakStart + 4096)
  {
    state.SkipWithError("a soak check failed");
    gFailed = true;
  }
}
} // namespace

void OnTestAllocation(std::size_t)
{
  Count();
}

int main(int argc, char** argv)
{
  benchmark::Initialize(&argc, argv);
  for (int i = 1; i < argc; ++i)
  {
    if (std::strncmp(argv[i], "--minutes=", 10) == 0)
      gMinutes = std::strtod(argv[i] + 10, nullptr);
    else
    {
      std::fprintf(stderr, "usage: %s [--minutes=60] [benchmark options]\n", argv[0]);
      return 2;
    }
  }
  if (!(gMinutes > 0.0))
  {
    std::fprintf(stderr, "--minutes takes a positive number\n");
    return 2;
  }
  benchmark::RegisterBenchmark("Soak", Soak)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return gFailed ? 1 : 0;
}
