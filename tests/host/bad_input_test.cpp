// More bad input for the render command, beside the cases of host_tool_test.cpp: empty, truncated
// and unreadable audio, outputs that reach the input through a link, identifiers and values that
// are no parameter's, block sizes and automation frames out of bounds, and state files that are
// empty or damaged. Each is refused with a message naming the argument or file, a non-zero status,
// nothing written and the input unchanged.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{
namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& path)
{
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& path, const std::string& bytes)
{
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before the next step uses it.
  std::ofstream(path, std::ios::binary) << bytes;
}

// A 16-bit mono WAV of `frames` frames whose header promises `declaredFrames`.
std::string Wav(int frames, int declaredFrames)
{
  // Copies the value in memory order, which gives the little-endian fields a WAV needs when the
  // test runs on a little-endian machine.
  auto u32 = [](uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [](uint16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); };
  std::string data;
  for (int n = 0; n < frames; ++n)
    data += u16(static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(0.1 * n))));
  // The RIFF size counts what follows it: 4 bytes of WAVE, 24 of the format chunk and 8 of the
  // data header make 36, plus 2 bytes a frame. For 1000 declared frames that is 2036, with 2000 in
  // the data header, however many samples are really appended.
  return "RIFF" + u32(36 + 2 * declaredFrames) + "WAVEfmt " + u32(16) + u16(1) + u16(1) + u32(48000) +
         u32(96000) + u16(2) + u16(16) + "data" + u32(2 * declaredFrames) + data;
}

// The name becomes part of the test's name, so it must be unique and made of letters and digits.
// The arguments go to a shell unquoted and are split at blanks there.
struct BadInput
{
  const char* name;
  const char* args;
  // Text that must occur somewhere in what the tool writes to stderr, not the whole message.
  const char* message;
};

// File names are relative to the folder SetUp fills, because the command changes into it first; a
// new row that needs a file needs a line there too. Identifiers 0 and 46 lie just outside the 1 to
// 45 that entry_points_test.cpp finds.
const BadInput kBadInputs[] = {
    {"EmptyInputFile", "--in zero.wav", "'zero.wav' is not an audio file"},
    {"TruncatedInput", "--in cut.wav", "'cut.wav' is truncated"},
    {"UnreadableInput", "--in locked.wav", "cannot read 'locked.wav'"},
    {"OutputLinkedToInput", "--in mono.wav --out link.wav", "output 'link.wav' is the input file"},
    {"SavedStateOverInput", "--in mono.wav --save-state mono.wav",
     "--save-state 'mono.wav' is the input file"},
    {"OutputIsAFolder", "--in mono.wav --out folder", "cannot write 'folder'"},
    {"UnwritableSavedState", "--in mono.wav --save-state nofolder/s.bin",
     "cannot write state 'nofolder/s.bin'"},
    {"IdentifierPastTheLast", "--in mono.wav --set 46=1", "unknown parameter '46'"},
    {"IdentifierZero", "--in mono.wav --set 0=1", "unknown parameter '0'"},
    {"ValueNaN", "--in mono.wav --set Input=nan", "not 'Input=nan'"},
    {"ValueInfinite", "--in mono.wav --set Input=inf", "not 'Input=inf'"},
    {"ValueMissing", "--in mono.wav --set Input=", "not 'Input='"},
    {"BlockNegative", "--in mono.wav --block -5",
     "--block takes a whole number of frames from 1 to 65536, not '-5'"},
    {"BlockAbsurd", "--in mono.wav --block 99999999999999999999", "not '99999999999999999999'"},
    {"BlockNotANumber", "--in mono.wav --block 12x", "not '12x'"},
    {"AutomationNegativeFrame", "--in mono.wav --automation neg.txt",
     "neg.txt:1: frame '-5' is not a whole number"},
    {"AutomationFractionalFrame", "--in mono.wav --automation frac.txt", "frac.txt:1: frame '1.5'"},
    {"AutomationHugeFrame", "--in mono.wav --automation huge.txt",
     "huge.txt:1: frame '99999999999999999999999'"},
    {"AutomationMissingValue", "--in mono.wav --automation novalue.txt",
     "novalue.txt:1: expected FRAME PARAM VALUE"},
    {"AutomationValueOutOfRange", "--in mono.wav --automation range.txt",
     "range.txt:1: value 40 is outside the range of \"Input\""},
    {"AutomationUnknownIdentifier", "--in mono.wav --automation id.txt", "id.txt:1: unknown parameter '46'"},
    {"EmptyState", "--in mono.wav --state empty.bin", "state file 'empty.bin' is empty"},
    {"StateWithNaNScale", "--in mono.wav --state nanscale.bin", "state file 'nanscale.bin' is damaged"},
    {"StateAllNaN", "--in mono.wav --state allnan.bin", "state file 'allnan.bin' is damaged"},
    {"StateIsAFolder", "--in mono.wav --state folder", "state file: cannot read 'folder'"},
};

// Each case gets its own folder with the full set of files, so a case that damages something
// cannot affect the next one.
class HostToolMoreBadInputTest : public ::testing::TestWithParam<BadInput>
{
protected:
  void SetUp() override
  {
    char pattern[] = "/tmp/quillmere-bad-input-XXXXXX";
    // mkdtemp writes the unique name into the array itself, so the path may be taken from it after
    // the call but not before.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    WriteBytes(dir / "mono.wav", Wav(1000, 1000));
    // The header promises 2000 bytes of samples and 1000 follow.
    WriteBytes(dir / "cut.wav", Wav(500, 1000));
    WriteBytes(dir / "zero.wav", "");
    WriteBytes(dir / "locked.wav", Wav(100, 100));
    // Permissions go last, since the file could not be opened for writing once they are gone.
    fs::permissions(dir / "locked.wav", fs::perms::none);
    // A relative link target is resolved from the link's own folder, so this reaches the mono.wav
    // beside it.
    fs::create_symlink("mono.wav", dir / "link.wav");
    fs::create_directory(dir / "folder");
    WriteBytes(dir / "neg.txt", "-5 Input 1\n");
    WriteBytes(dir / "frac.txt", "1.5 Input 1\n");
    WriteBytes(dir / "huge.txt", "99999999999999999999999 Input 1\n");
    WriteBytes(dir / "novalue.txt", "10 Input\n");
    WriteBytes(dir / "range.txt", "10 Input 40\n");
    WriteBytes(dir / "id.txt", "10 46 1\n");
    WriteBytes(dir / "empty.bin", "");
    const float nanScale = std::nanf("");
    // As long as the chunk an instance returns in entry_points_test.cpp, so that the contents and
    // not the length are what is wrong.
    std::string state(372, '\0');
    std::memcpy(state.data() + 8, &nanScale, 4);
    WriteBytes(dir / "nanscale.bin", state);
    const double nan = std::nan("");
    // Starts from the state above, so the NaN at byte 8 stays. The 360 bytes from 12 on hold
    // exactly 45 doubles, the last one at 364.
    for (size_t at = 12; at + 8 <= state.size(); at += 8) std::memcpy(state.data() + at, &nan, 8);
    WriteBytes(dir / "allnan.bin", state);
  }
  void TearDown() override
  {
    std::error_code ec;
    // The overloads with an error code do not throw, so a failed clean-up cannot turn into a test
    // failure.
    fs::permissions(dir / "locked.wav", fs::perms::owner_all, ec);
    fs::remove_all(dir, ec);
  }

  fs::path dir;
};

TEST_P(HostToolMoreBadInputTest, IsRefusedNamingItAndWritesNothing)
{
  const BadInput& b = GetParam();
  // Permissions do not stop the superuser.
  if (std::string(b.name) == "UnreadableInput" && geteuid() == 0) GTEST_SKIP() << "running as root";

  // Names are collected before the run and compared with those after it. Both lists are sorted
  // later because a directory iterator promises no order.
  std::vector<fs::path> before;
  for (const auto& e : fs::directory_iterator(dir)) before.push_back(e.path().filename());
  const std::string input = ReadBytes(dir / "mono.wav");
  // Kept beside the folder, not in it, where it would count as a file left behind.
  const fs::path err = dir.parent_path() / (dir.filename().string() + ".stderr");

  const std::string command = "cd '" + dir.string() + "' && '" QUILLMERE_TEST_HOST_TOOL "' render " + b.args +
                              " >/dev/null 2>'" + err.string() + "' </dev/null";
  // The result is a wait status, not an exit code, and has to be taken apart with the macros
  // below.
  const int raw = std::system(command.c_str());
  const std::string message = ReadBytes(err);
  fs::remove(err);

  // A shell that cannot find the tool also exits non-zero, with 127, so the message check that
  // follows is what shows a real refusal.
  EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) != 0) << message;
  EXPECT_NE(message.find(b.message), std::string::npos) << message;
  std::vector<fs::path> after;
  for (const auto& e : fs::directory_iterator(dir)) after.push_back(e.path().filename());
  std::sort(before.begin(), before.end());
  std::sort(after.begin(), after.end());
  EXPECT_EQ(after, before) << "an output or temporary file was left behind";
  // This also catches a write through link.wav, which would change mono.wav without adding a file
  // name.
  EXPECT_EQ(ReadBytes(dir / "mono.wav"), input) << "the input changed";
}

INSTANTIATE_TEST_SUITE_P(Cases, HostToolMoreBadInputTest, ::testing::ValuesIn(kBadInputs),
                         [](const ::testing::TestParamInfo<BadInput>& p) { return p.param.name; });

} // namespace
