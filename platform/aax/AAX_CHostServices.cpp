/*
 * Keeps the host's services pointer in one atomic that Set writes and both reporting calls read
 * through Get. Each report loads the pointer once and works on that copy, so a Set(nullptr) on
 * another thread cannot turn it null between the test and the call.
 */
#include "AAX_CHostServices.h"
#include "AAX_IHostServices.h"
#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace
{
std::atomic<const AAX_IHostServices*> gHostServices{nullptr};
}

void AAX_CHostServices::Set(const AAX_IHostServices* services)
{
  gHostServices.store(services, std::memory_order_release);
}

const AAX_IHostServices* AAX_CHostServices::Get()
{
  return gHostServices.load(std::memory_order_acquire);
}

AAX_Result AAX_CHostServices::HandleAssertFailure(const char* file, int32_t line, const char* note,
                                                  int32_t flags)
{
  if (const AAX_IHostServices* services = Get())
    return services->HandleAssertFailure(file, line, note, flags);
  return AAX_SUCCESS;
}

AAX_Result AAX_CHostServices::Trace(int32_t priority, const char* format, ...)
{
  const AAX_IHostServices* services = Get();
  if (!services) return AAX_SUCCESS;
  // Longer text is cut to 511 characters and still terminated.
  char message[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(message, sizeof(message), format, args);
  va_end(args);
  return services->Trace(priority, message);
}
