// The host's parameter path: values by identifier (any text, NaN and infinities included) and
// re-initialisation at odd sample rates, interleaved with render calls of 0 to 5000 frames whose
// input may hold NaN, infinities and huge values. Nothing may crash; every parameter stays finite
// and in range; once a bad input has passed the chain and the dry delay, the output is finite.
#include "PlugChecks.h"

#include <limits>

namespace
{
// A huge finite input can leave huge finite values in the chain's states that turn non-finite
// only in the next block, which the chain then clears at its end; the dry delay passes within
// its longest latency. So the output is finite from this many frames after the block that
// follows a bad one.
constexpr int kRecoveryFrames = 256;

std::string Identifier(fuzz::FuzzInput& in)
{
  switch (in.Byte() % 8)
  {
  case 0:
    return iplug::IPlugAAX::kMasterBypassID;
  case 1:
    return in.Text(12);
  case 2:
    return std::to_string(in.Range(-2, 50));
  case 3:
  case 4:
  {
    // Near misses: a leading zero or blank, a trailing blank or letter.
    const char edge = in.Bool() ? ' ' : (in.Bool() ? '0' : 'x');
    std::string id = std::to_string(in.Range(1, 45));
    id.insert(in.Bool() ? id.size() : 0, 1, edge);
    return id;
  }
  default:
    return std::to_string(in.Range(1, 45));
  }
}

float Sample(fuzz::FuzzInput& in, int kind, int n)
{
  switch (kind)
  {
  case 0:
    return 0.f;
  case 1:
    return 0.9f * std::sin(0.01f * float(n));
  case 2:
    return (in.Byte() - 128) / 128.f;
  default: // anything a faulty host or file might hold
    switch (in.Byte() % 8)
    {
    case 0:
      return std::numeric_limits<float>::quiet_NaN();
    case 1:
      return std::numeric_limits<float>::infinity();
    case 2:
      return -std::numeric_limits<float>::infinity();
    case 3:
      return std::numeric_limits<float>::max();
    case 4:
      return -1e30f;
    case 5:
      return in.Raw<float>();
    default:
      return (in.Byte() - 128) / 128.f;
    }
  }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  fuzz::FuzzInput in(data, size);
  const int channels = in.Bool() ? 1 : 2;
  HostDouble host(48000.0, channels);
  FUZZ_CHECK(host.CreateAndInitialize(), "no instance");
  std::vector<std::vector<float>> inputs(channels), outputs(channels);
  long long sinceBad = kRecoveryFrames;
  bool nextBlockExempt = false;
  // QUILLMERE_FUZZ_TRACE=1 prints the operations of an input, for reading a crash.
  static const bool trace = std::getenv("QUILLMERE_FUZZ_TRACE") != nullptr;

  for (int op = 0; op < 64 && !in.Empty(); ++op)
  {
    switch (in.Byte() % 8)
    {
    case 0: // the host's sample rate changes; not finite or not positive keeps the last one
      host.mSampleRate = in.Edgy(8000.0, 192000.0);
      if (trace) std::fprintf(stderr, "initialise at %g Hz\n", host.mSampleRate);
      FUZZ_CHECK(host.Initialize() == AAX_SUCCESS, "initialisation refused");
      break;
    case 1:
    case 2:
    case 3:
    {
      const int frames = in.Range(0, 5000);
      const int kind = in.Byte() % 5;
      bool bad = false;
      for (int c = 0; c < channels; ++c)
      {
        inputs[c].resize(static_cast<size_t>(frames));
        outputs[c].assign(static_cast<size_t>(frames), 0.f);
        for (int n = 0; n < frames; ++n)
        {
          const float x = Sample(in, kind, n);
          bad = bad || !(std::fabs(x) <= 1.f);
          inputs[c][n] = x;
        }
      }
      host.Render(inputs, outputs, frames);
      if (trace)
      {
        int nonFinite = 0;
        for (int c = 0; c < channels; ++c)
          for (int n = 0; n < frames; ++n) nonFinite += !std::isfinite(outputs[c][n]);
        std::fprintf(stderr, "render %d frames of kind %d%s: %d output samples not finite\n", frames, kind,
                     bad ? " (bad input)" : "", nonFinite);
      }
      if (bad)
      {
        sinceBad = 0;
        nextBlockExempt = true;
      }
      else if (nextBlockExempt)
        nextBlockExempt = frames == 0;
      else
      {
        for (int c = 0; c < channels; ++c)
          for (int n = std::max(0, static_cast<int>(kRecoveryFrames - sinceBad)); n < frames; ++n)
            FUZZ_CHECK(std::isfinite(outputs[c][n]),
                       "output %g at channel %d frame %d, %lld frames after bad input", outputs[c][n], c, n,
                       sinceBad + n);
        sinceBad += frames;
      }
      break;
    }
    default:
    {
      const std::string id = Identifier(in);
      const double value = in.Edgy(0.0, 1.0);
      const std::vector<double> before = fuzz::Values(host);
      const AAX_Result result = host.SetParam(id.c_str(), value);
      if (trace) std::fprintf(stderr, "set '%s' to %g: result %d\n", id.c_str(), value, int(result));
      if (std::isnan(value)) FUZZ_CHECK(result != AAX_SUCCESS, "NaN taken for '%s'", id.c_str());
      // A refused value changes nothing.
      if (result != AAX_SUCCESS)
        FUZZ_CHECK(fuzz::Values(host) == before, "refused '%s' changed a value", id.c_str());
      fuzz::CheckParameters(host);
      break;
    }
    }
  }
  fuzz::CheckParameters(host);
  if (nextBlockExempt)
  {
    fuzz::RenderFiniteAndCheck(host, 512, 1, 512);
    sinceBad = 0;
  }
  fuzz::RenderFiniteAndCheck(host, 512, 2,
                             static_cast<int>(std::max<long long>(0, kRecoveryFrames - sinceBad)));
  return 0;
}
