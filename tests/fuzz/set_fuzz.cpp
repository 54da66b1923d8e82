// The host tool's --set PARAM=VALUE with arbitrary text, taken apart and resolved as the render
// command does, then handed to an instance through the host's parameter path: a refusal or a
// value in range, never a parameter out of range.
#include "HostParameters.h"
#include "PlugChecks.h"
#include "host/Automation.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  // One instance for the whole run, never destroyed: the kit's timer must not outlive the main
  // run loop, which static destruction would end first.
  static HostDouble& host = *new HostDouble;
  static const bool created = host.CreateAndInitialize();
  FUZZ_CHECK(created, "no instance");

  // Arguments arrive as C strings: the text up to a NUL, several of them split at NULs.
  const std::string all(reinterpret_cast<const char*>(data), size);
  size_t start = 0;
  while (start <= all.size())
  {
    const size_t end = std::min(all.find('\0', start), all.size());
    const std::string set = all.substr(start, end - start);
    start = end + 1;

    const size_t eq = set.rfind('=');
    double value = 0.0;
    if (eq == std::string::npos || eq == 0 || !host::ParseNumber(set.substr(eq + 1), value)) continue;
    FUZZ_CHECK(std::isfinite(value), "'%s' parsed as %g", set.c_str(), value);
    double normalized = 0.0;
    const host::HostParameter* p =
        fuzz::CheckResolution(fuzz::PlugInParameters(), set.substr(0, eq), value, &normalized);
    if (!p) continue;
    FUZZ_CHECK(host.SetParam(p->id.c_str(), normalized) == AAX_SUCCESS, "'%s' refused by the instance",
               set.c_str());
    fuzz::CheckParameters(host);
    // A continuous parameter then holds the plain value given, to rounding.
    const int idx = host.Plug().ParamIdxFromID(p->id.c_str());
    if (idx >= 0 && p->continuous)
    {
      const double held = host.Plug().GetParam(idx)->Value();
      FUZZ_CHECK(std::fabs(held - value) <= 1e-9 * (p->maximum - p->minimum), "'%s' holds %.17g", set.c_str(),
                 held);
    }
  }
  return 0;
}
