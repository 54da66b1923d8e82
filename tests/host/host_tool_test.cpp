// quillmere-host run as a user runs it: its commands on the built bundle, end to end.
#include "host/AudioFile.h"

#include <gtest/gtest.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <vector>

namespace
{
// Result of one tool run. The status stays at -1 unless the shell that starts the tool exits
// normally, so a run that could not be started does not look like exit code 0.
struct ToolRun
{
  int status = -1;
  std::string out, err;
};

// Reads the whole file in one go. A file that cannot be opened gives an empty string, because the
// stream iterator is then at its end from the start.
std::string ReadText(const std::string& path)
{
  std::ifstream f(path);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// True for folders as well as regular files, since only the success of stat counts.
bool Exists(const std::string& path)
{
  struct stat st
  {
  };
  return stat(path.c_str(), &st) == 0;
}

// Gives each test its own temporary folder. Tool runs inside it, so the plain file names in the
// arguments mean the same files that WriteWav, ReadWav and Path address from here.
class HostToolTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // mkdtemp replaces the trailing X characters in place, so this has to be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/quillmere-host-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    // Set only once the folder exists. If creation fails, dir stays empty and TearDown has no
    // folder to remove.
    dir = pattern;
  }
  void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }

  // Runs the tool with arguments already quoted for the shell.
  ToolRun Tool(const std::string& args) const
  {
    // Each run overwrites the two capture files, so a ToolRun keeps copies of the texts and stays
    // valid after the next call.
    const std::string out = dir + "/stdout.txt", err = dir + "/stderr.txt";
    // The cd comes first so that relative names and the default output land in the test folder.
    // Input from /dev/null gives the tool an immediate end of file instead of waiting on a
    // terminal.
    const std::string command = "cd '" + dir + "' && '" QUILLMERE_TEST_HOST_TOOL "' " + args + " >'" + out +
                                "' 2>'" + err + "' </dev/null";
    ToolRun r;
    const int raw = std::system(command.c_str());
    // std::system returns a wait status, not the exit code; the code has to be extracted, and only
    // after a normal exit.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = ReadText(out);
    r.err = ReadText(err);
    return r;
  }

  std::string Path(const std::string& name) const { return dir + "/" + name; }

  // The frame count is derived from the data: 30 values in 3 channels make 10 frames, and an empty
  // vector makes a file with 0 frames. channels must not be 0, and the values should fill whole
  // frames.
  void WriteWav(const std::string& name, int channels, const std::vector<float>& interleaved,
                int rate = 48000)
  {
    host::Audio a;
    a.channels = channels;
    a.sampleRate = rate;
    a.frames = static_cast<long long>(interleaved.size()) / channels;
    a.samples = interleaved;
    std::string error;
    ASSERT_TRUE(host::WriteAudio(Path(name), a, error)) << error;
  }

  host::Audio ReadWav(const std::string& name)
  {
    host::Audio a;
    std::string error;
    // EXPECT and not ASSERT, because a fatal assertion can only be used in a function returning
    // void. After a failed read the test goes on with whatever the reader left in the object.
    EXPECT_TRUE(host::ReadAudio(Path(name), a, error)) << error;
    return a;
  }

  // Files in the test folder other than the tool's captured output.
  std::vector<std::string> Leftovers() const
  {
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str()))
    {
      while (dirent* e = readdir(d))
      {
        const std::string n = e->d_name;
        // The capture files appear only with the first Tool call. Leaving them out lets a list
        // made before a run be compared with one made after it.
        if (n != "." && n != ".." && n != "stdout.txt" && n != "stderr.txt") names.push_back(n);
      }
      closedir(d);
    }
    return names;
  }

  std::string dir;
};

TEST_F(HostToolTest, ScanPrintsTheHostView)
{
  // The bundle path is a string literal macro joined to its neighbours at compile time; the single
  // quotes around it keep a path with spaces one shell argument.
  const ToolRun r = Tool("scan '" QUILLMERE_TEST_BUNDLE "'");
  ASSERT_EQ(r.status, 0) << r.err;
  // Each text may stand anywhere in the output, so order and layout are free. The number after the
  // version is 1 * 65536 + 1 * 256 + 0 = 65792.
  for (const char* text :
       {"name: Quillmere", "category: 1", "manufacturer: Marrowick", "version: 1.1.0 (65792)",
        "effect: " QUILLMERE_BUNDLE_ID, "0x49454631 'IEF1'", "0x49454131 'IEA1'", "0x49454632 'IEF2'",
        "0x49454132 'IEA2'", "stems 0x00010002 (stereo) / 0x00010002",
        "field 25: data-in port 8 bytes, type 1"})
    EXPECT_NE(r.out.find(text), std::string::npos) << text;
}

TEST_F(HostToolTest, ParamsListsMasterBypassFirstThenTheFortyFive)
{
  const ToolRun r = Tool("params --bundle '" QUILLMERE_TEST_BUNDLE "'");
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> lines;
  size_t start = 0;
  // Splits at each newline; text after the last newline is not counted as a line.
  for (size_t end; (end = r.out.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(r.out.substr(start, end - start));
  // Fatal, because the fixed indexes below need all the lines. Parameter n stands in line n + 1,
  // after the heading and the master bypass.
  ASSERT_EQ(lines.size(), 47u); // heading, master bypass, 45
  EXPECT_EQ(lines[1].rfind("MasterBypass", 0), 0u);
  // rfind with start 0 can match only at the beginning, which makes it a prefix test. The space
  // after the number tells parameter 1 from 10 to 19.
  EXPECT_EQ(lines[2].rfind("1 ", 0), 0u);
  EXPECT_NE(lines[2].find("E-31 Hz"), std::string::npos);
  EXPECT_NE(lines[2].find("dB"), std::string::npos);
  EXPECT_EQ(lines[46].rfind("45 ", 0), 0u);
  EXPECT_NE(lines[46].find("Oversample"), std::string::npos);
}

TEST_F(HostToolTest, BuiltInSignalRendersWithASummary)
{
  // Neither --in nor --out is given, so the tool makes its own input and writes to its default
  // name, quillmere-out.wav.
  const ToolRun r = Tool("render --set Input=6 --set 'S-1 kHz=9' --set Oversample=1");
  ASSERT_EQ(r.status, 0) << r.err;
  const host::Audio out = ReadWav("quillmere-out.wav");
  EXPECT_EQ(out.channels, 2);
  EXPECT_EQ(out.sampleRate, 48000);
  // More than 48000 frames at 48000 Hz means more than one second of sound.
  EXPECT_GT(out.frames, 48000);
  // The summary is expected on the error stream, not on standard output.
  for (const char* text : {"frames", "2 channel", "48000 Hz", "latency", "CPU seconds", "realtime factor"})
    EXPECT_NE(r.err.find(text), std::string::npos) << text << "\n" << r.err;
}

TEST_F(HostToolTest, SavedStateRestoredGivesIdenticalOutput)
{
  // Interleaved stereo, 6000 frames.
  std::vector<float> noise(2 * 6000);
  uint32_t seed = 1;
  for (float& s : noise)
  {
    // A generator with a fixed seed gives the same noise on every run; the unsigned arithmetic
    // wraps by definition.
    seed = seed * 1664525u + 1013904223u;
    // The shift leaves 24 bits, which a float holds exactly. Dividing by 2^24 and subtracting 0.5
    // gives values from -0.5 up to just below 0.5.
    s = static_cast<float>(seed >> 8) / 16777216.0f - 0.5f;
  }
  WriteWav("in.wav", 2, noise);
  ASSERT_EQ(Tool("render --in in.wav --out a.wav --set Input=4 --set 'E-250 Hz=-7.5' --set Mix=60 "
                 "--set Oversample=1 --save-state state.bin")
                .status,
            0);
  // No --set here: whatever makes this render match the first one has to come from the state file.
  const ToolRun r = Tool("render --in in.wav --out b.wav --state state.bin");
  ASSERT_EQ(r.status, 0) << r.err;
  const ToolRun plain = Tool("render --in in.wav --out c.wav");
  ASSERT_EQ(plain.status, 0) << plain.err;
  const host::Audio a = ReadWav("a.wav"), b = ReadWav("b.wav"), c = ReadWav("c.wav");
  // An exact comparison without tolerance. The third render, with default settings, shows that the
  // equality is not just due to settings without effect.
  EXPECT_EQ(a.samples, b.samples);
  EXPECT_EQ(a.frames, 6000);
  EXPECT_NE(a.samples, c.samples) << "the settings should change the sound";
}

// The plug-in's anti-denormal offsets leave a residue of about 1e-15 on the dry path.
constexpr float kResidue = 1e-6f;

// Latency of the reported kind for each setting; with "Mix" at 0 the output is the dry path alone,
// the input delayed by exactly that latency.
struct LatencyCase
{
  // Becomes the last part of the test name, so it may hold only letters, digits and underscores.
  const char* name;
  // Options put into the shell command as they are, so names with spaces carry their own quotes.
  const char* sets;
  int latency;
};

// Oversampling adds 64 frames to the plain 16. "Main Bypass" at 0 switches the processing off, and
// the delay goes with it.
const LatencyCase kLatencies[] = {
    {"Plain", "--set Mix=0", 16},
    {"Oversampled", "--set Mix=0 --set Oversample=1", 80},
    {"MainBypassOff", "--set Mix=0 --set 'Main Bypass=0'", 0},
};

class HostToolLatencyTest : public HostToolTest, public ::testing::WithParamInterface<LatencyCase>
{
protected:
  void SetUp() override
  {
    // Has to run first: it creates the folder that WriteWav writes to.
    HostToolTest::SetUp();
    input.assign(3000, 0.0f);
    uint32_t seed = 7;
    for (float& s : input)
    {
      seed = seed * 1664525u + 1013904223u;
      s = static_cast<float>(seed >> 8) / 16777216.0f - 0.5f;
    }
    WriteWav("noise.wav", 1, input);
    std::vector<float> impulse(2000, 0.0f);
    // Starting at frame 100 leaves silence on both sides, and the delayed impulse, at frame 180 at
    // the latest, stays well inside the 2000 frames.
    impulse[100] = 1.0f;
    WriteWav("impulse.wav", 1, impulse);
  }
  std::vector<float> input;
};

// With --raw the delay stays in the output, so the impulse moves from 100 to 100 + latency, for
// example to 116 in the plain case. All other frames must be silent.
TEST_P(HostToolLatencyTest, RawImpulseShowsTheLatency)
{
  const LatencyCase& c = GetParam();
  const ToolRun r = Tool(std::string("render --in impulse.wav --out out.wav --raw ") + c.sets);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("latency " + std::to_string(c.latency) + " frames (raw)"), std::string::npos) << r.err;
  const host::Audio out = ReadWav("out.wav");
  ASSERT_EQ(out.frames, 2000);
  for (long long n = 0; n < out.frames; ++n)
    ASSERT_NEAR(out.samples[n], n == 100 + c.latency ? 1.0f : 0.0f, kResidue) << "frame " << n;
}

// Without --raw the tool takes the latency out again, so output frame n is input frame n. The last
// frames leave the plug-in only after the input has ended and must still be there.
TEST_P(HostToolLatencyTest, AlignedRenderLinesUpWithTheInput)
{
  // 3000 frames in blocks of 700 are four full blocks and a remainder of 200, which covers a short
  // last block too.
  const ToolRun r = Tool(std::string("render --in noise.wav --out out.wav --block 700 ") + GetParam().sets);
  ASSERT_EQ(r.status, 0) << r.err;
  const host::Audio out = ReadWav("out.wav");
  ASSERT_EQ(out.samples.size(), input.size());
  for (size_t n = 0; n < input.size(); ++n) ASSERT_NEAR(out.samples[n], input[n], kResidue) << "frame " << n;
}

INSTANTIATE_TEST_SUITE_P(Cases, HostToolLatencyTest, ::testing::ValuesIn(kLatencies),
                         [](const ::testing::TestParamInfo<LatencyCase>& p) { return p.param.name; });

// Checks the reported number against the processed sound, with "Mix" left at its default, and not
// just against the dry path.
TEST_F(HostToolTest, WetImpulsePeaksAtTheReportedLatency)
{
  std::vector<float> impulse(2000, 0.0f);
  impulse[100] = 0.5f;
  WriteWav("impulse.wav", 1, impulse);
  for (const char* sets : {"", "--set Oversample=1"})
  {
    const ToolRun r = Tool(std::string("render --in impulse.wav --out out.wav --raw ") + sets);
    ASSERT_EQ(r.status, 0) << r.err;
    const size_t at = r.err.find("latency ");
    ASSERT_NE(at, std::string::npos) << r.err;
    // Skips the 8 characters of "latency " and reads digits up to the next other character.
    const int latency = std::atoi(r.err.c_str() + at + 8);
    const host::Audio out = ReadWav("out.wav");
    // The strict comparison keeps the first of equally large samples. A silent output leaves the
    // peak at 0 and fails.
    long long peak = 0;
    for (long long n = 0; n < out.frames; ++n)
      if (std::fabs(out.samples[n]) > std::fabs(out.samples[peak])) peak = n;
    EXPECT_EQ(peak, 100 + latency) << sets;
  }
}

TEST_F(HostToolTest, AutomationAppliesAtItsFrameNotAtTheBlockBoundary)
{
  std::vector<float> ramp(3000);
  // A sawtooth of 200 frames. A shift of 16 frames changes a sample by at least 16 / 400 = 0.04,
  // far more than the tolerance, so a switch at the wrong frame shows.
  for (size_t n = 0; n < ramp.size(); ++n) ramp[n] = static_cast<float>(n % 200) / 400.0f - 0.25f;
  WriteWav("ramp.wav", 1, ramp);
  // The main on-switch takes effect at once: before frame 1000 the dry path delayed by 16, from
  // 1000 on the input itself.
  std::ofstream(Path("auto.txt")) << "# switch the processing off\n1000 \"Main Bypass\" 0\n";
  // Blocks of 512 start at 0, 512 and 1024, so frame 1000 lies inside the second one. Applying the
  // change at a block start would move it to 512 or 1024.
  const ToolRun r =
      Tool("render --in ramp.wav --out out.wav --raw --block 512 --set Mix=0 --automation auto.txt");
  ASSERT_EQ(r.status, 0) << r.err;
  const host::Audio out = ReadWav("out.wav");
  ASSERT_EQ(out.frames, 3000);
  for (long long n = 0; n < out.frames; ++n)
  {
    // The first 16 frames are silent because the delayed path has nothing to give yet; frame 16
    // carries ramp[0].
    const float expected = n >= 1000 ? ramp[n] : n >= 16 ? ramp[n - 16] : 0.0f;
    ASSERT_NEAR(out.samples[n], expected, kResidue) << "frame " << n;
  }
}

TEST_F(HostToolTest, ShortStateIsRestoredWithAWarning)
{
  WriteWav("in.wav", 1, std::vector<float>(256, 0.25f));
  // The explicit length is needed because the data consists of zero bytes. The temporary stream
  // closes at the end of the statement, so the file is complete before the tool starts.
  std::ofstream(Path("short.bin"), std::ios::binary).write("\0\0\0\0\0\0\0\0", 8);
  const ToolRun r = Tool("render --in in.wav --out out.wav --state short.bin");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("warning: state file 'short.bin' holds 8 bytes"), std::string::npos) << r.err;
  EXPECT_TRUE(Exists(Path("out.wav")));
}

// Bad input: a clear message naming what is wrong, a non-zero status and no output left behind.
struct BadInput
{
  const char* name;
  // Appended to "render ", already quoted for the shell.
  const char* args;
  // A part of the expected error text; the tool may print more around it.
  const char* message;
};

// "OutputIsInput" spells the same file in two ways, so comparing the names as text would not find
// it. "bad.txt:2" shows that comment lines count in the reported line number.
const BadInput kBadInputs[] = {
    {"MissingInput", "--in missing.wav", "cannot read 'missing.wav'"},
    {"InputIsAFolder", "--in folder", "cannot read 'folder': not a regular file"},
    {"NotAudio", "--in text.wav", "'text.wav' is not an audio file"},
    {"NoFrames", "--in empty.wav", "input 'empty.wav' holds no audio frames"},
    {"ThreeChannels", "--in three.wav", "input 'three.wav' has 3 channels"},
    {"LayoutMismatch", "--in mono.wav --layout stereo", "--layout stereo does not match input 'mono.wav'"},
    {"OutputIsInput", "--in mono.wav --out ./mono.wav", "output './mono.wav' is the input file"},
    {"UnwritableOutput", "--in mono.wav --out nofolder/out.wav", "cannot write output 'nofolder/out.wav'"},
    {"MissingState", "--in mono.wav --state nostate.bin", "state file: cannot read 'nostate.bin'"},
    {"DamagedState", "--in mono.wav --state nan.bin", "state file 'nan.bin' is damaged"},
    {"UnknownParameter", "--in mono.wav --set Drive=3", "unknown parameter 'Drive'"},
    {"ValueOutOfRange", "--in mono.wav --set Input=13",
     "outside the range of \"Input\" (21), range -12 ... 12 dB"},
    {"ValueNotANumber", "--in mono.wav --set Mix=lots", "--set takes PARAM=VALUE"},
    {"BadAutomationLine", "--in mono.wav --automation bad.txt", "bad.txt:2: value 'loud' is not a number"},
    {"AutomationUnknownName", "--in mono.wav --automation unknown.txt",
     "unknown.txt:1: unknown parameter 'E-3 kHz'"},
    {"MissingAutomation", "--in mono.wav --automation none.txt", "automation file: cannot read 'none.txt'"},
    {"BlockZero", "--in mono.wav --block 0", "--block takes a whole number"},
    {"UnknownOption", "--in mono.wav --fast", "unknown argument '--fast'"},
    {"MissingValue", "--in", "--in needs a value"},
    {"NoBundle", "--in mono.wav --bundle nowhere.aaxplugin", "no plug-in bundle at 'nowhere.aaxplugin'"},
};

class HostToolBadInputTest : public HostToolTest, public ::testing::WithParamInterface<BadInput>
{
};

TEST_P(HostToolBadInputTest, IsRefusedAndLeavesNoOutput)
{
  // Every case gets all the files, whichever it names, so a refusal is due to its arguments and
  // not to a missing fixture.
  WriteWav("mono.wav", 1, std::vector<float>(100, 0.5f));
  WriteWav("three.wav", 3, std::vector<float>(30, 0.5f));
  WriteWav("empty.wav", 1, {});
  std::ofstream(Path("text.wav")) << "not audio at all\n";
  mkdir(Path("folder").c_str(), 0755);
  // The state is 12 bytes followed by 45 doubles: 12 + 45 * 8 = 372.
  std::vector<unsigned char> state(372, 0);
  const double nan = std::nan("");
  // Bytes 52 to 59, the sixth double. The size stays right, so only the value itself can give the
  // damage away. memcpy avoids an unaligned access.
  std::memcpy(state.data() + 12 + 8 * 5, &nan, sizeof(nan));
  std::ofstream(Path("nan.bin"), std::ios::binary).write(reinterpret_cast<const char*>(state.data()), 372);
  std::ofstream(Path("bad.txt")) << "# frame param value\n10 \"Input\" loud\n";
  std::ofstream(Path("unknown.txt")) << "10 \"E-3 kHz\" 1\n";
  // Taken after the last input file is written and before the run, so any difference comes from
  // the tool.
  const std::vector<std::string> before = Leftovers();

  const BadInput& b = GetParam();
  const ToolRun r = Tool(std::string("render ") + b.args);
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.err.find(b.message), std::string::npos) << r.err;
  EXPECT_EQ(Leftovers(), before) << "an output or temporary file was left behind";
  EXPECT_FALSE(Exists(Path("quillmere-out.wav")));
}

INSTANTIATE_TEST_SUITE_P(Cases, HostToolBadInputTest, ::testing::ValuesIn(kBadInputs),
                         [](const ::testing::TestParamInfo<BadInput>& p) { return p.param.name; });

} // namespace
