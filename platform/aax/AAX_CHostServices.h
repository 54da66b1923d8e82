#pragma once
// The plug-in side's access to the host services that ACFStartup supplied. Without them every
// report is dropped; nothing here throws.
#include "AAX_Errors.h"
#include <cstdint>

class AAX_IHostServices;

enum AAX_EAssertFlags : int32_t
{
  AAX_AssertFlags_Log = 1,
  AAX_AssertFlags_Dialog = 2,
};

class AAX_CHostServices
{
public:
  // ACFStartup / ACFShutdown; the host keeps the services alive until ACFShutdown.
  static void Set(const AAX_IHostServices* services);
  static const AAX_IHostServices* Get();

  // Any thread. Forwards to the host when it supplied services, else does nothing.
  static AAX_Result HandleAssertFailure(const char* file, int32_t line, const char* note, int32_t flags);
  // Any thread but the render thread (formats into a stack buffer, then calls the host).
  static AAX_Result Trace(int32_t priority, const char* format, ...) __attribute__((format(printf, 2, 3)));
};
