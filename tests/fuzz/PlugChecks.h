#pragma once
// Checks shared by the fuzz targets that drive a plug-in instance through the test host.
#include "FuzzInput.h"
#include "tests/plugin/HostDouble.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace fuzz
{
// Every parameter finite and within its range, and the host's list within 0..1.
inline void CheckParameters(const HostDouble& host)
{
  const Quillmere& plug = host.Plug();
  for (int i = 0; i < plug.NParams(); ++i)
  {
    const iplug::IParam& p = *plug.GetParam(i);
    const double v = p.Value();
    FUZZ_CHECK(std::isfinite(v) && v >= p.GetMin() && v <= p.GetMax(), "parameter %d (%s) holds %g", i,
               p.GetName(), v);
    const double n = host.HostValue(std::to_string(i + 1).c_str());
    FUZZ_CHECK(std::isfinite(n) && n >= 0.0 && n <= 1.0, "host value of parameter %d is %g", i + 1, n);
  }
  const double bypass = host.HostValue(iplug::IPlugAAX::kMasterBypassID);
  FUZZ_CHECK(bypass >= 0.0 && bypass <= 1.0, "host master bypass is %g", bypass);
}

// Every parameter's value and the host's list, master bypass included, in one vector.
inline std::vector<double> Values(const HostDouble& host)
{
  std::vector<double> values;
  for (int i = 0; i < host.Plug().NParams(); ++i)
  {
    values.push_back(host.Plug().GetParam(i)->Value());
    values.push_back(host.HostValue(std::to_string(i + 1).c_str()));
  }
  values.push_back(host.HostValue(iplug::IPlugAAX::kMasterBypassID));
  values.push_back(host.Plug().GetHostBypass() ? 1.0 : 0.0);
  return values;
}

// Renders blocks of `frames` of a quiet finite two-tone signal and checks the output is finite
// from frame `settle` on.
inline void RenderFiniteAndCheck(HostDouble& host, int frames, int blocks, int settle = 0)
{
  std::vector<std::vector<float>> in(host.mChannels, std::vector<float>(frames)), out(in);
  for (int b = 0; b < blocks; ++b)
  {
    for (int c = 0; c < host.mChannels; ++c)
      for (int n = 0; n < frames; ++n)
        in[c][n] = 0.5f * std::sin(0.05f * float(b * frames + n) * float(c + 1));
    host.Render(in, out, frames);
    for (int c = 0; c < host.mChannels; ++c)
      for (int n = std::max(0, settle - b * frames); n < frames; ++n)
        FUZZ_CHECK(std::isfinite(out[c][n]), "output %g at channel %d frame %d of block %d", out[c][n], c, n,
                   b);
  }
}
} // namespace fuzz
