#pragma once
// What a host offers the plug-in's SDK layer through ACFStartup: assertion reports and traces.
// Implemented by a host. Any thread may call; the calls must not throw.
#include "AAX_Errors.h"
#include <cstdint>

enum AAX_ETracePriority : int32_t
{
  AAX_TracePriority_Normal = 0,
  AAX_TracePriority_High = 1,
};

class AAX_IHostServices
{
public:
  virtual ~AAX_IHostServices() = default;
  virtual AAX_Result HandleAssertFailure(const char* file, int32_t line, const char* note,
                                         int32_t flags) const = 0;
  virtual AAX_Result Trace(int32_t priority, const char* message) const = 0;
};
