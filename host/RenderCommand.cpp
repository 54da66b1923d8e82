/*
 * Renders an audio file or the built-in signal offline through one plug-in instance and writes a
 * result of the input's length. Paths and input files are checked first; then the bundle is
 * opened, an instance is made, state and --set values go in and the instance is initialised again.
 * The loop splits interleaved input into per-channel blocks, cut at automation frames, and
 * collects interleaved output. The latency known after the first call decides how much silence
 * follows the input and how much is dropped from the front.
 */
#include "AAX_StemFormats.h"
#include "host/AudioFile.h"
#include "host/Automation.h"
#include "host/Commands.h"
#include "host/HostEffect.h"
#include "host/LoadedBundle.h"
#include "host/StateFile.h"
#include "host/TestSignal.h"
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace host
{

namespace
{
constexpr const char* kName = "quillmere-host render";
constexpr int kMaxBlock = 1 << 16;

void PrintHelp(FILE* out)
{
  std::fprintf(out,
               "usage: quillmere-host render [--in IN] [--out OUT] [--block N] [--set PARAM=VALUE]...\n"
               "                             [--automation FILE] [--state FILE] [--save-state FILE]\n"
               "                             [--layout mono|stereo] [--raw] [--bundle BUNDLE]\n"
               "\n"
               "Renders IN (any file libsndfile reads; 1 channel uses the mono component, 2 the stereo\n"
               "one) through the plug-in into OUT, a 32-bit float WAV at IN's rate and channel count.\n"
               "Without --in a built-in test signal (4 s, stereo, 48 kHz) is used; --layout mono makes\n"
               "it mono. OUT defaults to quillmere-out.wav and may not be IN.\n"
               "\n"
               "  --block N            frames per render call, 1 ... %d (default 512)\n"
               "  --set PARAM=VALUE    PARAM a host identifier (1 ... 45) or an exact name (\"E-1 kHz\");\n"
               "                       VALUE in plain units (dB, %%, 0/1); see quillmere-host params\n"
               "  --automation FILE    lines FRAME PARAM VALUE (names in double quotes); a change at\n"
               "                       frame F applies right before the render call that starts at F\n"
               "  --state FILE         restore a saved state chunk (372 bytes) before rendering\n"
               "  --save-state FILE    write the state chunk after rendering\n"
               "  --raw                write the output as rendered (no latency compensation)\n"
               "\n"
               "Order: create the instance, restore --state, apply --set, initialise at IN's rate,\n"
               "render. One summary line goes to stderr.\n",
               kMaxBlock);
}

// Exit code 1 is for work that failed; Usage returns 2 for arguments that cannot be understood.
int Fail(const std::string& message)
{
  std::fprintf(stderr, "%s: %s\n", kName, message.c_str());
  return 1;
}

int Usage(const std::string& message)
{
  std::fprintf(stderr, "%s: %s (see --help)\n", kName, message.c_str());
  return 2;
}

// An empty string means the option was not given, which is why the parser refuses empty values.
struct Options
{
  std::string in, out = "quillmere-out.wav", automation, state, saveState, bundle, layout;
  int block = 512;
  bool raw = false;
  std::vector<std::string> sets;
};

// CPU time of the whole process, all threads included, so waiting for the disk or for other
// programs does not count.
double CpuSeconds()
{
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + 1e-9 * static_cast<double>(ts.tv_nsec);
}

// "a.wav" gives ".", "/a.wav" gives "/" and "/x/a.wav" gives "/x".
std::string Directory(const std::string& path)
{
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Lets an unwritable target fail before the render instead of after it. Nothing is created or
// opened here, so the write itself can still fail later.
bool CheckWritable(const std::string& path, const char* what, std::string& error)
{
  const std::string dir = Directory(path);
  // Creating a file needs both write and search permission on its folder.
  if (access(dir.c_str(), W_OK | X_OK) != 0)
  {
    error =
        std::string("cannot write ") + what + " '" + path + "': folder '" + dir + "' " + std::strerror(errno);
    return false;
  }
  // A file that does not exist yet passes; one that exists must be writable itself.
  if (access(path.c_str(), F_OK) == 0 && access(path.c_str(), W_OK) != 0)
  {
    error = std::string("cannot write ") + what + " '" + path + "': " + std::strerror(errno);
    return false;
  }
  return true;
}

// The parameter pointer points into the caller's parameter vector, which must stay alive and
// unchanged as long as the change is used.
struct Change
{
  long long frame;
  const HostParameter* parameter;
  double normalized;
};

// Turns a name and a plain value into a parameter and a normalised value for both --set and
// automation. The where text opens the error message, so the user sees which option or line was at
// fault.
bool ResolveValue(const std::vector<HostParameter>& parameters, const std::string& param, double value,
                  const std::string& where, const HostParameter*& found, double& normalized,
                  std::string& error)
{
  found = FindParameter(parameters, param);
  if (!found)
  {
    error = where + "unknown parameter '" + param +
            "' (give a host identifier 1 ... 45 or an exact name; quillmere-host params lists them)";
    return false;
  }
  if (!NormalizePlain(*found, value, normalized))
  {
    char text[64];
    std::snprintf(text, sizeof(text), "%g", value);
    error = where + "value " + text + " is outside the range of " + DescribeParameter(*found);
    return false;
  }
  return true;
}

// Redraws only when the whole percentage changes, so small blocks do not flood the terminal. With
// 512 of 2048 frames done, percent is 25 and 10 of the 40 cells are filled.
void Progress(long long done, long long total, int& shown)
{
  const int percent = total > 0 ? static_cast<int>(100 * done / total) : 100;
  if (percent == shown) return;
  shown = percent;
  char bar[41];
  const int filled = percent * 40 / 100;
  for (int i = 0; i < 40; ++i) bar[i] = i < filled ? '#' : ' ';
  bar[40] = 0;
  std::fprintf(stderr, "\rrendering [%s] %3d%%", bar, percent);
  std::fflush(stderr);
}
} // namespace

int RunRenderCommand(int argc, char** argv)
{
  Options o;
  for (int i = 0; i < argc; ++i)
  {
    const std::string arg = argv[i];
    // Steps i past the value it takes, so the loop does not read the value as the next option. On
    // failure i stays put and the shared test at the end of the loop body reports the option.
    auto value = [&](std::string& into)
    {
      if (i + 1 >= argc || argv[i + 1][0] == '\0') return false;
      into = argv[++i];
      return true;
    };
    if (arg == "--help" || arg == "-h")
    {
      PrintHelp(stdout);
      return 0;
    }
    bool ok = true;
    if (arg == "--in")
      ok = value(o.in);
    else if (arg == "--out")
      ok = value(o.out);
    else if (arg == "--automation")
      ok = value(o.automation);
    else if (arg == "--state")
      ok = value(o.state);
    else if (arg == "--save-state")
      ok = value(o.saveState);
    else if (arg == "--bundle")
      ok = value(o.bundle);
    else if (arg == "--layout")
    {
      ok = value(o.layout);
      if (ok && o.layout != "mono" && o.layout != "stereo")
        return Usage("--layout takes mono or stereo, not '" + o.layout + "'");
    }
    else if (arg == "--raw")
      o.raw = true;
    else if (arg == "--set")
    {
      std::string s;
      ok = value(s);
      // Kept as text for now: names and ranges can be resolved only once an instance exists.
      if (ok) o.sets.push_back(s);
    }
    else if (arg == "--block")
    {
      std::string s;
      ok = value(s);
      char* end = nullptr;
      const long n = ok ? std::strtol(s.c_str(), &end, 10) : 0;
      // end must reach the terminator, so "512x" is refused. A number too large for long comes
      // back as the largest or smallest long and fails the range test.
      if (ok && (s.empty() || *end != '\0' || n < 1 || n > kMaxBlock))
        return Usage("--block takes a whole number of frames from 1 to " + std::to_string(kMaxBlock) +
                     ", not '" + s + "'");
      o.block = static_cast<int>(n);
    }
    else
      return Usage("unknown argument '" + arg + "'");
    if (!ok) return Usage(arg + " needs a value");
  }
  std::string error;

  // The input, checked before anything is loaded.
  Audio input;
  if (o.in.empty())
  {
    input = MakeTestSignal();
    if (o.layout == "mono")
    {
      Audio mono = input;
      mono.channels = 1;
      mono.samples.resize(static_cast<size_t>(mono.frames));
      // The samples are interleaved, so frame n has its left sample at 2n and its right one at 2n
      // + 1; 0.5 and 0.1 average to 0.3.
      for (long long n = 0; n < mono.frames; ++n)
        mono.samples[n] = 0.5f * (input.samples[2 * n] + input.samples[2 * n + 1]);
      input = std::move(mono);
    }
  }
  else
  {
    if (!ReadAudio(o.in, input, error)) return Fail(error);
    if (input.frames <= 0) return Fail("input '" + o.in + "' holds no audio frames");
    if (input.channels < 1 || input.channels > 2)
      return Fail("input '" + o.in + "' has " + std::to_string(input.channels) +
                  " channels; the plug-in takes 1 (mono) or 2 (stereo)");
    // For a file, --layout only confirms the channel count; a stereo file is not mixed down to
    // mono.
    if (!o.layout.empty() && (o.layout == "mono") != (input.channels == 1))
      return Fail("--layout " + o.layout + " does not match input '" + o.in + "' with " +
                  std::to_string(input.channels) + " channel(s)");
    if (input.sampleRate <= 0) return Fail("input '" + o.in + "' has no valid sample rate");
  }
  if (!o.in.empty() && (o.in == o.out || SameFile(o.in, o.out)))
    return Fail("output '" + o.out + "' is the input file; refusing to overwrite it");
  if (!CheckWritable(o.out, "output", error)) return Fail(error);
  if (!o.saveState.empty())
  {
    if (!o.in.empty() && (o.saveState == o.in || SameFile(o.in, o.saveState)))
      return Fail("--save-state '" + o.saveState + "' is the input file; refusing to overwrite it");
    if (o.saveState == o.out || SameFile(o.out, o.saveState))
      return Fail("--save-state '" + o.saveState + "' is also the output file");
    if (!CheckWritable(o.saveState, "state", error)) return Fail(error);
  }

  std::vector<unsigned char> state;
  if (!o.state.empty())
  {
    if (!ReadStateFile(kName, o.state, state, error)) return Fail(error);
  }

  // Only the syntax is checked here; parameter names and ranges wait for the instance's parameter
  // list.
  std::vector<AutomationEvent> events;
  if (!o.automation.empty())
  {
    std::vector<unsigned char> bytes;
    if (!ReadWholeFile(o.automation, bytes, error)) return Fail("automation file: " + error);
    if (!ParseAutomation(std::string(bytes.begin(), bytes.end()), o.automation, events, error))
      return Fail(error);
  }

  // The bundle and one instance of the matching component.
  LoadedBundle bundle;
  if (!bundle.Open(o.bundle.empty() ? LoadedBundle::DefaultBundlePath() : o.bundle, error))
    return Fail(error);
  RecordingCollection collection;
  const AAX_Result registered = bundle.Register(collection);
  if (registered != AAX_SUCCESS)
    return Fail("the plug-in's registration failed with " + std::to_string(registered) + " (" +
                ResultName(registered) + ")");
  if (collection.effects.empty()) return Fail("the bundle describes no effect");
  std::unique_ptr<HostEffect> effect =
      HostEffect::Create(*collection.effects.front().second, input.channels, error);
  if (!effect) return Fail(error);

  // The effect registers its host parameters when first initialised; the host attaches it at the
  // input's rate, restores and sets, and initialises again right before rendering, so that the
  // processing starts from rest at the restored and set values.
  const AAX_Result attached = effect->Initialize(static_cast<double>(input.sampleRate));
  if (attached != AAX_SUCCESS)
    return Fail("the plug-in's initialisation failed with " + std::to_string(attached));

  // Restored before --set is applied, so that a --set value wins over the one in the state file.
  if (!o.state.empty())
  {
    const AAX_Result restored = effect->SetChunk(state);
    if (restored != AAX_SUCCESS)
      return Fail("the plug-in refused state file '" + o.state + "' with " + std::to_string(restored));
  }

  const std::vector<HostParameter> parameters = effect->Parameters();
  for (const std::string& set : o.sets)
  {
    // The last '=' splits, since a value has none but a name might: "E-1 kHz=3" gives "E-1 kHz"
    // and 3. An empty name is refused.
    const size_t eq = set.rfind('=');
    double value = 0.0;
    if (eq == std::string::npos || eq == 0 || !ParseNumber(set.substr(eq + 1), value))
      return Usage("--set takes PARAM=VALUE with VALUE a number, not '" + set + "'");
    const HostParameter* p = nullptr;
    double normalized = 0.0;
    if (!ResolveValue(parameters, set.substr(0, eq), value, "--set: ", p, normalized, error))
      return Fail(error);
    const AAX_Result result = effect->SetNormalizedValue(p->id, normalized);
    if (result != AAX_SUCCESS)
      return Fail("--set " + set + ": the plug-in refused the value with " + std::to_string(result));
  }

  // All events are resolved before rendering, so a bad line stops the command before any output is
  // written.
  std::vector<Change> changes;
  for (const AutomationEvent& e : events)
  {
    const HostParameter* p = nullptr;
    double normalized = 0.0;
    const std::string where = o.automation + ":" + std::to_string(e.line) + ": ";
    if (!ResolveValue(parameters, e.param, e.value, where, p, normalized, error)) return Fail(error);
    changes.push_back({e.frame, p, normalized});
  }

  const AAX_Result initialized = effect->Initialize(static_cast<double>(input.sampleRate));
  if (initialized != AAX_SUCCESS)
    return Fail("the plug-in's initialisation failed with " + std::to_string(initialized));

  // Render: calls of at most N frames that also end at every automation frame. The aligned
  // output needs the latency's worth of silence after the input, known after the first call.
  const int channels = input.channels;
  const long long inFrames = input.frames;
  // Each channel has a buffer of one full block, and out copies that shape. The buffers are not
  // resized afterwards, so the pointers taken below stay valid through the loop.
  std::vector<std::vector<float>> in(channels, std::vector<float>(o.block)), out(in);
  std::vector<float*> inPtr(channels), outPtr(channels);
  for (int c = 0; c < channels; ++c)
  {
    inPtr[c] = in[c].data();
    outPtr[c] = out[c].data();
  }
  std::vector<float> rendered;
  rendered.reserve(static_cast<size_t>(inFrames) * channels);
  long long total = inFrames, pos = 0;
  size_t next = 0;
  int latency = 0;
  bool first = true;
  // The bar rewrites its line with carriage returns, which would clutter a log file, so it appears
  // only on a terminal.
  const bool progress = isatty(STDERR_FILENO) != 0;
  int shown = -1;
  const double cpuStart = CpuSeconds();
  while (pos < total)
  {
    // Applies what is due at or before this block's start, in list order, so of two changes to one
    // parameter at the same frame the later entry wins. The single forward index relies on changes
    // being sorted by frame.
    while (next < changes.size() && changes[next].frame <= pos)
    {
      effect->SetNormalizedValue(changes[next].parameter->id, changes[next].normalized);
      ++next;
    }
    long long end = std::min(total, pos + o.block);
    // The next change lies after pos, because the loop above used up the earlier ones, so a block
    // has at least one frame. With pos 512, a block size of 512 and a change at 700, this call
    // covers 188 frames and the next starts at 700.
    if (next < changes.size() && changes[next].frame < end) end = changes[next].frame;
    const int32_t frames = static_cast<int32_t>(end - pos);
    for (int c = 0; c < channels; ++c)
      for (int32_t n = 0; n < frames; ++n)
      {
        const long long at = pos + n;
        // Past the input's end the effect is fed silence, which pushes out the samples it still
        // holds back.
        in[c][n] = at < inFrames ? input.samples[static_cast<size_t>(at) * channels + c] : 0.0f;
      }
    effect->Render(inPtr.data(), outPtr.data(), frames);
    for (int32_t n = 0; n < frames; ++n)
      for (int c = 0; c < channels; ++c) rendered.push_back(out[c][n]);
    pos = end;
    if (first)
    {
      first = false;
      // Read once: a latency reported later in the render changes neither the length nor the
      // alignment. A negative report counts as 0.
      latency = std::max(0, static_cast<int>(effect->Controller().Latency()));
      // With 1000 input frames and a latency of 64, 1064 frames are rendered. The loop condition
      // is tested after this, so an input that fits in one block still gets its extra silence.
      if (!o.raw) total = inFrames + latency;
    }
    // Value requests the effect made so far are applied here, between two render calls, and so
    // take effect from the next block.
    effect->Idle();
    if (progress) Progress(pos, total, shown);
  }
  const double cpu = CpuSeconds() - cpuStart;
  if (progress) std::fprintf(stderr, "\r%60s\r", "");
  // Changes inside the extra latency frames were still applied; those left here lie at or beyond
  // the last rendered frame.
  if (next < changes.size())
    std::fprintf(stderr, "%s: warning: %zu automation change(s) at or after frame %lld were not applied\n",
                 kName, changes.size() - next, total);

  Audio output;
  output.channels = channels;
  output.sampleRate = input.sampleRate;
  output.frames = inFrames;
  // Counts samples rather than frames: a latency of 64 in stereo drops 128 values. The aligned
  // render is longer by exactly that amount, so the range below ends at the end of rendered.
  const size_t skip = o.raw ? 0 : static_cast<size_t>(latency) * channels;
  output.samples.assign(rendered.begin() + static_cast<std::ptrdiff_t>(skip),
                        rendered.begin() + static_cast<std::ptrdiff_t>(skip + inFrames * channels));

  if (!WriteAudio(o.out, output, error)) return Fail(error);
  // Saved after the render, so automation has already run when the chunk is taken. The audio file
  // is written by then and stays if this step fails.
  if (!o.saveState.empty())
  {
    std::vector<unsigned char> chunk;
    const AAX_Result saved = effect->GetChunk(chunk);
    if (saved != AAX_SUCCESS) return Fail("the plug-in gave no state chunk (" + std::to_string(saved) + ")");
    if (!WriteFileAtomically(o.saveState, chunk.data(), chunk.size(), error)) return Fail(error);
  }

  char where[PATH_MAX];
  // realpath resolves only existing paths, so it is called after the file has been written; if it
  // fails, the path is shown as given.
  const std::string outPath = realpath(o.out.c_str(), where) ? where : o.out;
  const double seconds = static_cast<double>(inFrames) / input.sampleRate;
  std::fprintf(
      stderr,
      "%s: %lld frames, %d channel(s), %d Hz, latency %d frames%s, %.3f CPU seconds, realtime factor "
      "%.1fx -> %s\n",
      kName, inFrames, channels, input.sampleRate, latency, o.raw ? " (raw)" : " (aligned)", cpu,
      cpu > 0 ? seconds / cpu : 0.0, outPath.c_str());
  return 0;
}

} // namespace host
