#pragma once
// The plug-in's host parameters as the host tool reads them, from one instance made through the
// test host, and the tool's resolution of a name and plain value to a normalised one.
#include "FuzzInput.h"
#include "host/HostEffect.h"
#include "tests/plugin/HostDouble.h"

#include <cmath>
#include <string>
#include <vector>

namespace fuzz
{
inline const std::vector<host::HostParameter>& PlugInParameters()
{
  static const std::vector<host::HostParameter> parameters = []
  {
    std::vector<host::HostParameter> list;
    HostDouble instance;
    FUZZ_CHECK(instance.CreateAndInitialize(), "no instance");
    int32_t count = 0;
    instance.Effect()->GetNumberOfParameters(&count);
    for (int32_t i = 0; i < count; ++i)
    {
      const AAX_ParameterDescription* d = instance.Effect()->GetParameterDescription(i);
      FUZZ_CHECK(d, "no description for parameter %d", i);
      list.push_back(host::HostParameter{d->identifier, d->name, d->minValue, d->maxValue, d->defaultValue,
                                         d->label, d->continuous});
    }
    FUZZ_CHECK(list.size() == 46, "%zu host parameters", list.size());
    return list;
  }();
  return parameters;
}

// A name and plain value either resolve to a normalised value in 0..1 or are refused.
inline const host::HostParameter* CheckResolution(const std::vector<host::HostParameter>& parameters,
                                                  const std::string& param, double value,
                                                  double* out = nullptr)
{
  const host::HostParameter* p = host::FindParameter(parameters, param);
  if (!p) return nullptr;
  FUZZ_CHECK(p->id == param || p->name == param, "'%s' found '%s'", param.c_str(), p->name.c_str());
  double normalized = -1.0;
  if (!host::NormalizePlain(*p, value, normalized)) return nullptr;
  FUZZ_CHECK(normalized >= 0.0 && normalized <= 1.0, "%g on \"%s\" normalises to %g", value, p->name.c_str(),
             normalized);
  if (out) *out = normalized;
  return p;
}
} // namespace fuzz
