// The host tool's audio-file path with damaged files: the bytes go to a file, the tool's reader
// opens it through libsndfile, and what it accepts is rendered through an instance at the file's
// channel count and rate as the render command would. A clear error or a render, never a crash.
#include "PlugChecks.h"
#include "host/AudioFile.h"

#include <cstdio>
#include <unistd.h>

namespace
{
std::string gPath;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
  char pattern[] = "/tmp/quillmere-fuzz-wav-XXXXXX";
  const int fd = mkstemp(pattern);
  FUZZ_CHECK(fd >= 0, "no temporary file");
  close(fd);
  gPath = pattern;
  std::atexit([] { std::remove(gPath.c_str()); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  std::string error;
  FUZZ_CHECK(host::WriteFileAtomically(gPath, data, size, error), "%s", error.c_str());
  host::Audio audio;
  if (!host::ReadAudio(gPath, audio, error))
  {
    FUZZ_CHECK(!error.empty() && error.find(gPath) != std::string::npos, "message '%s' names no file",
               error.c_str());
    return 0;
  }
  FUZZ_CHECK(audio.frames >= 0 && audio.samples.size() == static_cast<size_t>(audio.frames) * audio.channels,
             "%lld frames of %d channels in %zu samples", audio.frames, audio.channels, audio.samples.size());
  // What the render command refuses after reading.
  if (audio.frames == 0 || audio.channels < 1 || audio.channels > 2 || audio.sampleRate <= 0) return 0;

  HostDouble host(audio.sampleRate, audio.channels);
  FUZZ_CHECK(host.CreateAndInitialize(), "no instance");
  const int frames = static_cast<int>(std::min<long long>(audio.frames, 4096));
  std::vector<std::vector<float>> in(audio.channels, std::vector<float>(frames)), out(in);
  bool finiteInput = true;
  for (int c = 0; c < audio.channels; ++c)
    for (int n = 0; n < frames; ++n)
    {
      in[c][n] = audio.samples[static_cast<size_t>(n) * audio.channels + c];
      finiteInput = finiteInput && std::fabs(in[c][n]) <= 1.f;
    }
  host.Render(in, out, frames);
  if (finiteInput)
    for (int c = 0; c < audio.channels; ++c)
      for (int n = 0; n < frames; ++n)
        FUZZ_CHECK(std::isfinite(out[c][n]), "output %g at frame %d of a file at %d Hz", out[c][n], n,
                   audio.sampleRate);
  return 0;
}
