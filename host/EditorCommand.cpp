// `quillmere-host editor`: opens the editor of a new instance in a headless window, replays an
// events file and writes PNG frames of it.
#include "host/EditorCommand.h"

#include "AAX_IEffectGUI.h"
#include "AAX_IEffectParameters.h"
#include "host/AudioFile.h"
#include "host/Automation.h"
#include "host/Commands.h"
#include "host/HostEffect.h"
#include "host/LoadedBundle.h"
#include "host/StateFile.h"
#include "platform/igraphics/IHostWindow.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
using iplug::igraphics::IHostedView;
using iplug::igraphics::IMouseMod;

constexpr const char* kName = "quillmere-host editor";
// About 16.67 ms. WritePNG adds it to kParamTimerMs, so a picture is taken after at least 36.67 ms
// of editor time.
constexpr double kFrameMs = 1000.0 / 60.0;
// The kit moves the controls to host changes every 20 ms.
constexpr double kParamTimerMs = 20.0;

void PrintHelp(FILE* out)
{
  std::fprintf(out, "usage: quillmere-host editor [--state FILE] [--save-state FILE] [--screen-scale 1|2|3]\n"
                    "                             [--events FILE] [--png OUT.png] [--bundle BUNDLE]\n"
                    "\n"
                    "Opens the editor of a new stereo instance in a headless window, replays the events\n"
                    "file, writes the editor's frame to OUT.png and prints every parameter's value.\n"
                    "\n"
                    "  --state FILE         restore a saved state chunk before the editor opens\n"
                    "  --save-state FILE    write the state chunk after the events\n"
                    "  --screen-scale S     backing scale of the window's display (default 1)\n"
                    "  --events FILE        one event a line, coordinates in window points:\n"
                    "                         move X Y            down X Y [shift] [ctrl]\n"
                    "                         drag X Y [shift] [ctrl]               up X Y\n"
                    "                         click X Y           dblclick X Y\n"
                    "                         wheel X Y D [shift] wait MS\n"
                    "                         host PARAM VALUE    (a host change; PARAM as in render --set)\n"
                    "                         restore FILE        close        open        png FILE\n"
                    "                       png and --png draw a frame after pending host changes.\n"
                    "                       '#' starts a comment; blank lines are ignored.\n"
                    "  --png OUT.png        the frame after the events\n");
}

// Status 1 reports work that failed after the arguments were understood. Usage answers 2 for a bad
// command line, so a caller can tell the two apart.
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

// An empty string means the option was not given. The argument loop refuses empty values, so the
// two cases cannot be confused.
struct Options
{
  std::string state, saveState, events, png, bundle;
  int screenScale = 1;
};

// The headless window the editor's view is added to.
class HeadlessWindow final : public iplug::igraphics::IHostWindow
{
public:
  explicit HeadlessWindow(float backingScale) : mBackingScale(backingScale) {}
  float GetBackingScale() const override { return mBackingScale; }
  void AddView(IHostedView* view) override { mView = view; }
  void RemoveView(IHostedView* view) override
  {
    // A view other than the current one is ignored, so a late removal cannot drop its successor.
    // The window keeps a plain pointer and deletes nothing.
    if (mView == view) mView = nullptr;
  }
  IHostedView* View() const { return mView; }

private:
  float mBackingScale;
  IHostedView* mView = nullptr;
};

// One line of the events file. The arguments stay as text, and line counts from 1 with blank and
// comment lines included, so messages match what an editor shows.
struct Event
{
  std::string verb;
  std::vector<std::string> args;
  int line = 0;
};

bool ParseFloat(const std::string& text, float& value)
{
  double v = 0.0;
  // The magnitude is limited before the narrowing to float. On failure value keeps what it had,
  // which is why callers set it to zero first.
  if (!host::ParseNumber(text, v) || std::fabs(v) > 1e9) return false;
  value = static_cast<float>(v);
  return true;
}

// Splits a line into words; a word in double quotes may hold blanks (parameter names).
bool SplitWords(const std::string& line, std::vector<std::string>& words)
{
  // For example, host "Dry Mix" 0.5 # half gives the words host, Dry Mix and 0.5. A quote or '#'
  // has its special meaning only where a word starts, so take#2.png stays one word. An empty pair
  // of quotes yields an empty word.
  size_t i = 0;
  while (i < line.size())
  {
    if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')
    {
      ++i;
      continue;
    }
    if (line[i] == '#') break;
    std::string word;
    if (line[i] == '"')
    {
      const size_t end = line.find('"', i + 1);
      // False means an opening quote without a partner on the same line; words may already hold
      // the ones before it.
      if (end == std::string::npos) return false;
      word = line.substr(i + 1, end - i - 1);
      i = end + 1;
    }
    else
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') word += line[i++];
    words.push_back(word);
  }
  return true;
}

// Checks each event's shape; values are checked again when they are used.
bool ParseEvents(const std::string& text, const std::string& fileName, std::vector<Event>& events,
                 std::string& error)
{
  // Reading stops at the first bad line and reports it as file:line. The events before it remain
  // in the vector, so a caller must not replay them after a false result.
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line))
  {
    ++number;
    std::vector<std::string> words;
    const std::string where = fileName + ":" + std::to_string(number) + ": ";
    if (!SplitWords(line, words))
    {
      error = where + "unmatched double quote";
      return false;
    }
    // Blank lines and pure comments end here, which also guarantees that words[0] exists below.
    if (words.empty()) continue;
    Event e{words[0], std::vector<std::string>(words.begin() + 1, words.end()), number};
    const size_t n = e.args.size();
    // Tests that the leading arguments are numbers. The k < n bound only prevents reading past the
    // end; the caller must check the count itself.
    auto points = [&](size_t count)
    {
      for (size_t k = 0; k < count && k < n; ++k)
      {
        float v;
        if (!ParseFloat(e.args[k], v)) return false;
      }
      return true;
    };
    // Modifiers may come in either order, and a repeated one passes, since setting the same flag
    // twice changes nothing. Wheel events accept shift alone.
    auto modifiers = [&](size_t from, bool ctrlAllowed)
    {
      for (size_t k = from; k < n; ++k)
        if (e.args[k] != "shift" && !(ctrlAllowed && e.args[k] == "ctrl")) return false;
      return true;
    };
    // Each branch tests the argument count before it looks at an argument. The parameter and value
    // of a host event are not checked here, because the parameter list exists only once the effect
    // has been created.
    bool ok;
    const std::string& v = e.verb;
    if (v == "move" || v == "up" || v == "click" || v == "dblclick")
      ok = n == 2 && points(2);
    else if (v == "down" || v == "drag")
      ok = n >= 2 && n <= 4 && points(2) && modifiers(2, true);
    else if (v == "wheel")
      ok = (n == 3 || n == 4) && points(3) && modifiers(3, false);
    else if (v == "wait")
    {
      float ms = 0;
      // Time cannot run backwards, and one wait is limited to 3,600,000 ms, which is one hour.
      ok = n == 1 && ParseFloat(e.args[0], ms) && ms >= 0 && ms <= 3.6e6f;
    }
    else if (v == "host")
      ok = n == 2;
    else if (v == "restore" || v == "png")
      ok = n == 1 && !e.args[0].empty();
    else if (v == "close" || v == "open")
      ok = n == 0;
    else
    {
      error = where + "unknown event '" + v + "'";
      return false;
    }
    if (!ok)
    {
      error = where + "malformed '" + v + "' event (see --help)";
      return false;
    }
    events.push_back(std::move(e));
  }
  return true;
}

// The index from skips the coordinates: 2 for down and drag, 3 for wheel, whose third argument is
// the scroll amount. Other words are ignored, as ParseEvents has already refused them.
IMouseMod Mod(const std::vector<std::string>& args, size_t from, bool leftButton)
{
  IMouseMod mod(leftButton);
  for (size_t k = from; k < args.size(); ++k)
  {
    if (args[k] == "shift") mod.S = true;
    if (args[k] == "ctrl") mod.C = true;
  }
  return mod;
}

bool WriteFile(const std::string& path, const std::vector<unsigned char>& data, std::string& error)
{
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  // A stream that failed to open skips the write, so both an open and a write failure reach the
  // single test below.
  if (out) out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
  if (!out)
  {
    error = "cannot write '" + path + "': " + std::strerror(errno);
    return false;
  }
  return true;
}

// The editor of one instance in its window, opened and closed as the events say.
class Session
{
public:
  // Only references to the effect and the editor object are kept, so both must outlive the
  // session.
  Session(host::HostEffect& effect, AAX_IEffectGUI& gui, float screenScale)
      : mEffect(effect), mGui(gui), mWindow(screenScale)
  {
  }
  // The editor was given the address of mWindow. Closing in the destructor body removes the view
  // while that member still exists.
  ~Session() { Close(); }

  bool Open(std::string& error)
  {
    // Opening an open editor succeeds without doing anything, so a repeated open event neither
    // creates a second view nor runs extra time.
    if (mGui.IsViewOpen()) return true;
    const AAX_Result result = mGui.CreateViewContents(&mWindow);
    // A success code alone is not enough: the editor must also have called AddView on the window,
    // or there would be nothing to send events to.
    if (result != AAX_SUCCESS || !mWindow.View())
    {
      error = "the plug-in's editor did not open (" + std::to_string(result) + ", " +
              host::ResultName(result) + ")";
      return false;
    }
    // The first frame, so that what the editor shows is drawn before any event.
    Run(kFrameMs);
    return true;
  }
  void Close()
  {
    // Closing twice is harmless, which the explicit Close in RunEditorCommand and the later one in
    // the destructor depend on.
    if (mGui.IsViewOpen()) mGui.DeleteViewContents();
  }
  IHostedView* View() const { return mWindow.View(); }
  // Time passes for the editor's timers; the host applies the editor's value requests.
  void Run(double ms)
  {
    // With the editor closed no timers run, but the host side is still served. The timers come
    // first, so value requests they post are applied by the Idle call that follows.
    if (IHostedView* v = View()) v->RunMainLoop(ms);
    mEffect.Idle();
  }
  bool WritePNG(const std::string& path, std::string& error)
  {
    if (!View())
    {
      error = "cannot write '" + path + "': the editor is closed";
      return false;
    }
    // Host changes reach the controls first, then a frame is drawn.
    Run(kParamTimerMs + kFrameMs);
    if (!View()->WritePNG(path.c_str()))
    {
      error = "cannot write '" + path + "': " + std::strerror(errno);
      return false;
    }
    return true;
  }

private:
  host::HostEffect& mEffect;
  AAX_IEffectGUI& mGui;
  HeadlessWindow mWindow;
};

bool Replay(const std::vector<Event>& events, const std::string& fileName, Session& session,
            host::HostEffect& effect, std::string& error)
{
  // The list is read once for the whole replay. FindParameter returns pointers into it, so it must
  // stay unchanged while host events use them.
  const std::vector<host::HostParameter> parameters = effect.Parameters();
  for (const Event& e : events)
  {
    const std::string where = fileName + ":" + std::to_string(e.line) + ": ";
    const std::vector<std::string>& a = e.args;
    float x = 0, y = 0;
    // This runs for every event with two or more arguments, not just mouse events. For host Gain
    // 0.5 the name leaves x at 0 and y becomes 0.5, but neither is used.
    if (a.size() >= 2)
    {
      ParseFloat(a[0], x);
      ParseFloat(a[1], y);
    }
    const bool mouse = e.verb == "move" || e.verb == "down" || e.verb == "drag" || e.verb == "up" ||
                       e.verb == "click" || e.verb == "dblclick" || e.verb == "wheel";
    // The view is fetched anew for each event, because a close or open event replaces it. The
    // check below protects every mouse branch from a null view.
    IHostedView* view = session.View();
    if (mouse && !view)
    {
      error = where + "'" + e.verb + "' while the editor is closed";
      return false;
    }
    if (e.verb == "move")
      view->MouseMoved(x, y);
    else if (e.verb == "down")
      view->MouseDown(x, y, 1, Mod(a, 2, true));
    else if (e.verb == "drag")
      view->MouseDragged(x, y, Mod(a, 2, true));
    else if (e.verb == "up")
      view->MouseUp(x, y, IMouseMod(true));
    else if (e.verb == "click" || e.verb == "dblclick")
    {
      // A double click is sent as press 1, release, press 2, release, so the control sees an
      // ordinary click before the press with count 2.
      const int presses = e.verb == "click" ? 1 : 2;
      for (int count = 1; count <= presses; ++count)
      {
        view->MouseDown(x, y, count, IMouseMod(true));
        view->MouseUp(x, y, IMouseMod(true));
      }
    }
    else if (e.verb == "wheel")
    {
      // ParseEvents has ensured that a third argument exists and is a number.
      float d = 0;
      ParseFloat(a[2], d);
      view->ScrollWheel(x, y, d, Mod(a, 3, false));
    }
    else if (e.verb == "wait")
    {
      float ms = 0;
      ParseFloat(a[0], ms);
      // The whole period is handed over in one call, and the effect's pending requests are applied
      // once at its end.
      session.Run(ms);
    }
    else if (e.verb == "host")
    {
      double value = 0;
      const host::HostParameter* p = host::FindParameter(parameters, a[0]);
      if (!p)
      {
        error = where + "unknown parameter '" + a[0] + "' (quillmere-host params lists them)";
        return false;
      }
      double normalized = 0;
      // The file gives plain values while the effect takes normalized ones. In a range of 0 to
      // 200, the value 50 becomes 0.25; 201 is an error and is not clamped.
      if (!host::ParseNumber(a[1], value) || !host::NormalizePlain(*p, value, normalized))
      {
        error = where + "value '" + a[1] + "' is outside the range of " + host::DescribeParameter(*p);
        return false;
      }
      const AAX_Result result = effect.SetNormalizedValue(p->id, normalized);
      if (result != AAX_SUCCESS)
      {
        error = where + "the plug-in refused the value with " + std::to_string(result);
        return false;
      }
    }
    else if (e.verb == "restore")
    {
      std::vector<unsigned char> state;
      // The file is read when the event is reached, unlike the --state file, so a missing one
      // stops the replay after earlier events have taken effect. Restoring needs no open editor.
      if (!host::ReadStateFile(kName, a[0], state, error))
      {
        error = where + error;
        return false;
      }
      const AAX_Result result = effect.SetChunk(state);
      if (result != AAX_SUCCESS)
      {
        error = where + "the plug-in refused state file '" + a[0] + "' with " + std::to_string(result);
        return false;
      }
    }
    else if (e.verb == "close")
      session.Close();
    else if (e.verb == "open")
    {
      if (!session.Open(error))
      {
        error = where + error;
        return false;
      }
    }
    else if (e.verb == "png")
    {
      if (!session.WritePNG(a[0], error))
      {
        error = where + error;
        return false;
      }
    }
    // Mouse events can leave value requests in the queue. Applying them after each event lets the
    // next event, and the final listing, see the changed parameters.
    effect.Idle();
  }
  return true;
}

void PrintValues(const host::HostEffect& effect)
{
  std::printf("%-13s %-16s %10s  %s\n", "identifier", "name", "value", "display");
  for (const host::HostParameter& p : effect.Parameters())
  {
    // The plain value is computed back from the normalized one, reversing NormalizePlain: with a
    // range of -60 to 12, 0.5 prints as -24.
    const double normalized = effect.NormalizedValue(p.id);
    std::string display;
    effect.Effect()->GetParameterValueString(p.id.c_str(), normalized, &display);
    std::printf("%-13s %-16s %10g  %s\n", p.id.c_str(), p.name.c_str(),
                p.minimum + normalized * (p.maximum - p.minimum), display.c_str());
  }
}
} // namespace

int RunEditorCommand(int argc, char** argv)
{
  Options o;
  for (int i = 0; i < argc; ++i)
  {
    const std::string arg = argv[i];
    // Takes the next argument and moves i past it, so the loop does not read the value as an
    // option. A missing or empty argument gives false and leaves i alone.
    auto value = [&](std::string& into)
    {
      if (i + 1 >= argc || argv[i + 1][0] == '\0') return false;
      into = argv[++i];
      return true;
    };
    // Arguments are handled from left to right, so help is printed only if nothing before it was
    // refused.
    if (arg == "--help" || arg == "-h")
    {
      PrintHelp(stdout);
      return 0;
    }
    bool ok = true;
    if (arg == "--state")
      ok = value(o.state);
    else if (arg == "--save-state")
      ok = value(o.saveState);
    else if (arg == "--events")
      ok = value(o.events);
    else if (arg == "--png")
      ok = value(o.png);
    else if (arg == "--bundle")
      ok = value(o.bundle);
    else if (arg == "--screen-scale")
    {
      std::string s;
      ok = value(s);
      // Comparing whole strings leaves exactly one digit, which makes the subtraction below yield
      // 1, 2 or 3.
      if (ok && s != "1" && s != "2" && s != "3")
        return Usage("--screen-scale takes 1, 2 or 3, not '" + s + "'");
      if (ok) o.screenScale = s[0] - '0';
    }
    else
      return Usage("unknown argument '" + arg + "'");
    if (!ok) return Usage(arg + " needs a value");
  }
  std::string error;

  // Everything read is checked before the bundle is loaded.
  std::vector<unsigned char> state;
  if (!o.state.empty() && !host::ReadStateFile(kName, o.state, state, error)) return Fail(error);
  std::vector<Event> events;
  if (!o.events.empty())
  {
    std::vector<unsigned char> bytes;
    if (!host::ReadWholeFile(o.events, bytes, error)) return Fail("events file: " + error);
    if (!ParseEvents(std::string(bytes.begin(), bytes.end()), o.events, events, error)) return Fail(error);
  }
  // Giving the same path for both options is allowed and overwrites the state in place. Only a
  // different spelling that leads to the same file is refused.
  if (!o.saveState.empty() && !o.state.empty() && host::SameFile(o.state, o.saveState) &&
      o.state != o.saveState)
    return Fail("--save-state '" + o.saveState + "' is the --state file under another name");

  // Locals are destroyed in reverse order, so the editor object and the effect go before the
  // collection that describes them and the bundle that holds their code. Keep this order of
  // declarations.
  host::LoadedBundle bundle;
  if (!bundle.Open(o.bundle.empty() ? host::LoadedBundle::DefaultBundlePath() : o.bundle, error))
    return Fail(error);
  host::RecordingCollection collection;
  const AAX_Result registered = bundle.Register(collection);
  if (registered != AAX_SUCCESS)
    return Fail("the plug-in's registration failed with " + std::to_string(registered) + " (" +
                host::ResultName(registered) + ")");
  if (collection.effects.empty()) return Fail("the bundle describes no effect");
  // Only the first registered effect is opened. This reference points to an object of the
  // collection.
  const host::RecordingEffect& described = *collection.effects.front().second;
  // The 2 asks for a component with stereo input and stereo output; a bundle without one ends here
  // with an error.
  std::unique_ptr<host::HostEffect> effect = host::HostEffect::Create(described, 2, error);
  if (!effect) return Fail(error);
  const AAX_Result initialized = effect->Initialize(48000.0);
  if (initialized != AAX_SUCCESS)
    return Fail("the plug-in's initialisation failed with " + std::to_string(initialized));
  if (!state.empty())
  {
    // The state goes in after Initialize and before the editor object is made, so the first frame
    // is drawn from the restored values.
    const AAX_Result restored = effect->SetChunk(state);
    if (restored != AAX_SUCCESS)
      return Fail("the plug-in refused state file '" + o.state + "' with " + std::to_string(restored));
  }

  std::unique_ptr<AAX_IEffectGUI> gui = host::CreateEditorObject(described, error);
  if (!gui) return Fail(error);
  // The editor object must know its effect before Session asks it to create a view.
  const AAX_Result attached = gui->SetEffect(effect->CreatedEffect());
  if (attached != AAX_SUCCESS)
    return Fail("the editor object refused the effect with " + std::to_string(attached));

  bool ok = true;
  {
    Session session(*effect, *gui, float(o.screenScale));
    // The chain stops at the first failure, whose message stays in error. The final picture is
    // therefore written only after a complete replay.
    ok = session.Open(error) && Replay(events, o.events, session, *effect, error) &&
         (o.png.empty() || session.WritePNG(o.png, error));
    session.Close();
  }
  // The order is view closed, effect detached, editor object deleted, all while the effect is
  // alive. The result is examined only afterwards, so a failed replay gets the same teardown.
  gui->SetEffect(nullptr);
  gui.reset();
  if (!ok) return Fail(error);

  PrintValues(*effect);
  if (!o.saveState.empty())
  {
    std::vector<unsigned char> chunk;
    const AAX_Result saved = effect->GetChunk(chunk);
    // The save comes last, so a run that failed earlier leaves an existing state file untouched.
    if (saved != AAX_SUCCESS) return Fail("the plug-in's state save failed with " + std::to_string(saved));
    if (!WriteFile(o.saveState, chunk, error)) return Fail(error);
  }
  return 0;
}
