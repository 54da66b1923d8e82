// The host tool's automation file reader with arbitrary text, and the resolution of what it read
// against the plug-in's parameters, as the render command does it. A bad file gives one message
// naming the file and line; a good one gives events in frame order with finite values.
#include "FuzzInput.h"
#include "HostParameters.h"
#include "host/Automation.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<host::AutomationEvent> events;
  std::string error;
  if (!host::ParseAutomation(text, "auto.txt", events, error))
  {
    FUZZ_CHECK(error.rfind("auto.txt:", 0) == 0 && error.find('\n') == std::string::npos,
               "message '%s' does not name the file and line", error.c_str());
    return 0;
  }
  FUZZ_CHECK(error.empty(), "success with message '%s'", error.c_str());
  const std::vector<host::HostParameter>& parameters = fuzz::PlugInParameters();
  for (size_t i = 0; i < events.size(); ++i)
  {
    const host::AutomationEvent& e = events[i];
    FUZZ_CHECK(e.frame >= 0 && std::isfinite(e.value) && !e.param.empty() && e.line >= 1,
               "event %zu: frame %lld, '%s', %g, line %d", i, e.frame, e.param.c_str(), e.value, e.line);
    FUZZ_CHECK(e.param.find('\n') == std::string::npos, "a name holds a line break");
    if (i > 0)
      FUZZ_CHECK(events[i - 1].frame < e.frame ||
                     (events[i - 1].frame == e.frame && events[i - 1].line < e.line),
                 "events %zu and %zu out of order", i - 1, i);
    fuzz::CheckResolution(parameters, e.param, e.value);
  }
  return 0;
}
