// `quillmere-host editor` on the built bundle: events in, PNG frames, values and state out.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// Result of one run of the tool. A status of -1 means no exit code was obtained: the pipe could
// not be opened, or the process did not exit normally.
struct ToolRun
{
  int status = -1;
  std::string out;
};

// Gives each test its own temporary directory, through which event files, frames, state and stderr
// pass between the test and the tool. Tests call Write for the input, then Tool, then read back
// what the run left behind.
class HostEditor : public testing::Test
{
protected:
  void SetUp() override
  {
    // mkdtemp replaces the trailing X characters in place, so the template must be a writable
    // array and not a string literal.
    char tmpl[] = "/tmp/quillmere_host_editor_XXXXXX";
    mDir = mkdtemp(tmpl);
  }
  void TearDown() override
  {
    std::error_code ec;
    // The error_code overload reports a failed removal through ec instead of throwing, so clean-up
    // cannot fail a test.
    fs::remove_all(mDir, ec);
  }
  std::string Path(const char* name) const { return (mDir / name).string(); }
  std::string Write(const char* name, const std::string& text) const
  {
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before its path goes to the tool.
    std::ofstream(Path(name), std::ios::binary) << text;
    return Path(name);
  }
  // Runs the tool; stdout is kept, stderr goes to a file.
  ToolRun Tool(const std::string& args) const
  {
    ToolRun r;
    // popen hands this to a shell, which splits args at blanks and applies the redirection. Each
    // run truncates stderr.txt, so Err() shows the latest run only.
    const std::string cmd = std::string(QUILLMERE_HOST_TOOL) + " editor " + args + " 2>" + Path("stderr.txt");
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    // The loop above reads to end of file first; closing earlier could break the pipe while the
    // tool is still printing. pclose waits for the process and returns a wait status, which the
    // next line decodes.
    const int status = pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
  }
  std::string Err() const
  {
    std::ifstream in(Path("stderr.txt"));
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static bool PngSize(const std::string& path, int& w, int& h)
  {
    int n = 0;
    // stbi_info reads the image's header without decoding its pixels; the channel count in n is
    // required by the call but not used.
    return stbi_info(path.c_str(), &w, &h, &n) != 0;
  }
  static std::vector<unsigned char> Bytes(const std::string& path)
  {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
  }

  fs::path mDir;
};

// The printed value of a parameter ("value" column of its line).
double Printed(const std::string& out, const std::string& name)
{
  // The blanks on both sides keep a name from matching inside a longer word. For "Mix" the match
  // is five characters long, so strtod starts right after it and skips any further padding.
  const size_t at = out.find(" " + name + " ");
  if (at == std::string::npos) return -1e9;
  return std::strtod(out.c_str() + at + name.size() + 2, nullptr);
}

TEST_F(HostEditor, ReplaysEventsAndWritesFramesAndState)
{
  const std::string events = Write("events.txt", "# a session\n"
                                                 "click 59 469\n"        // band 1 on-switch: off
                                                 "dblclick 397 469\n"    // main on-switch: twice
                                                 "host \"E-1 kHz\" -6\n" // automation
                                                 "wait 40\n"
                                                 "down 160 470\n"
                                                 "drag 245 470 shift\n" // E-31 Hz: +0.05 of the range
                                                 "up 245 470\n"
                                                 "wheel 380 379 -10\n" // Mix: -10 %
                                                 "png " +
                                                     Path("during.png") +
                                                     "\n"
                                                     "close\n"
                                                     "open\n");
  // during.png comes from an event before the close, after.png from the option, so both the first
  // and the reopened editor are drawn.
  const ToolRun r =
      Tool("--events " + events + " --png " + Path("after.png") + " --save-state " + Path("state.bin"));
  ASSERT_EQ(r.status, 0) << Err();
  EXPECT_EQ(Printed(r.out, "Band 1 Bypass"), 0.0);
  EXPECT_EQ(Printed(r.out, "Main Bypass"), 1.0);
  EXPECT_EQ(Printed(r.out, "E-1 kHz"), -6.0);
  // Shift makes a drag ten times finer, so 85 points give 0.05 of the range on a fader 170 points
  // wide.
  EXPECT_NEAR(Printed(r.out, "E-31 Hz"), 1.2, 0.051);
  EXPECT_NEAR(Printed(r.out, "Mix"), 90.0, 1e-6);
  for (const char* png : {"during.png", "after.png"})
  {
    int w = 0, h = 0;
    ASSERT_TRUE(PngSize(Path(png), w, h)) << png;
    EXPECT_EQ(w, 507);
    EXPECT_EQ(h, 540);
  }
  EXPECT_EQ(Bytes(Path("state.bin")).size(), 372u);
}

// The corner handle's scale is saved and, restored from that state, opens the next editor at it;
// the screen scale sets the frame's pixels per point.
TEST_F(HostEditor, ScaleCarriesThroughTheState)
{
  // Both coordinates double, from (500, 533) to (1000, 1066), so the drag asks for scale 2.
  const ToolRun first = Tool("--events " + Write("drag.txt", "down 500 533\ndrag 1000 1066\nup 1000 1066\n") +
                             " --save-state " + Path("state.bin"));
  ASSERT_EQ(first.status, 0) << Err();
  const std::vector<unsigned char> state = Bytes(Path("state.bin"));
  ASSERT_EQ(state.size(), 372u);
  float scale = 0;
  // The saved scale is a 4-byte float at offset 8. The size assertion above keeps this copy inside
  // the buffer.
  std::memcpy(&scale, state.data() + 8, 4);
  EXPECT_EQ(scale, 2.f);

  const ToolRun second = Tool("--state " + Path("state.bin") + " --screen-scale 2 --png " + Path("big.png"));
  ASSERT_EQ(second.status, 0) << Err();
  int w = 0, h = 0;
  ASSERT_TRUE(PngSize(Path("big.png"), w, h));
  // The restored scale 2 multiplies the screen scale 2, giving four pixels per point: 2028 by
  // 2160.
  EXPECT_EQ(w, 507 * 4);
  EXPECT_EQ(h, 540 * 4);
}

struct ErrorCase
{
  const char* events; // written to a file when not null
  const char* args;
  // In the table below, bad arguments exit with 2, while a bad state file, event or output path
  // exits with 1.
  int status;
  const char* message;
};

class HostEditorErrors : public HostEditor, public testing::WithParamInterface<ErrorCase>
{
};

TEST_P(HostEditorErrors, FailsWithAMessage)
{
  const ErrorCase& c = GetParam();
  std::string args = c.args;
  // The file name matters: the expected messages quote it with a line number, as in
  // "events.txt:2:".
  if (c.events) args += " --events " + Write("events.txt", c.events);
  const ToolRun r = Tool(args);
  EXPECT_EQ(r.status, c.status);
  // Only a part of stderr has to match, so the tool may print a directory or other text around it.
  EXPECT_NE(Err().find(c.message), std::string::npos) << Err();
}

// Cases with a valid first line and a bad second one show that line numbers count from 1 and that
// the failing line is the one named.
INSTANTIATE_TEST_SUITE_P(
    Tool, HostEditorErrors,
    testing::Values(
        ErrorCase{nullptr, "--screen-scale 4", 2, "--screen-scale takes 1, 2 or 3"},
        ErrorCase{nullptr, "--png", 2, "--png needs a value"},
        ErrorCase{nullptr, "--frobnicate", 2, "unknown argument"},
        ErrorCase{nullptr, "--state /nonexistent/state.bin", 1, "state file"},
        ErrorCase{"click 1 2\njump 3 4\n", "", 1, "events.txt:2: unknown event 'jump'"},
        ErrorCase{"click 1\n", "", 1, "events.txt:1: malformed 'click' event"},
        ErrorCase{"down 1 2 alt\n", "", 1, "events.txt:1: malformed 'down' event"},
        ErrorCase{"close\nclick 100 100\n", "", 1, "events.txt:2: 'click' while the editor is closed"},
        ErrorCase{"host Nope 1\n", "", 1, "events.txt:1: unknown parameter 'Nope'"},
        ErrorCase{"host Mix 200\n", "", 1, "events.txt:1: value '200' is outside the range"},
        ErrorCase{"close\npng /tmp/x.png\n", "", 1, "the editor is closed"},
        ErrorCase{"png /nonexistent/dir/x.png\n", "", 1, "cannot write '/nonexistent/dir/x.png'"}));
} // namespace
