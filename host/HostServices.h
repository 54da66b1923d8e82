#pragma once
// The host services handed to the bundle through ACFStartup: assertion reports and traces are
// kept in order (and added to a description's call log while one is attached).
#include "AAX_IHostServices.h"
#include <mutex>
#include <string>
#include <vector>

namespace host
{

class CallLog;

struct AssertReport
{
  std::string file;
  int line = 0;
  std::string note;
  int flags = 0;
};

class HostServices final : public AAX_IHostServices
{
public:
  // Any thread.
  AAX_Result HandleAssertFailure(const char* file, int32_t line, const char* note,
                                 int32_t flags) const override;
  AAX_Result Trace(int32_t priority, const char* message) const override;

  // Main thread, while no bundle call runs.
  void AttachLog(CallLog* log) { mLog = log; }
  std::vector<AssertReport> Reports() const;
  std::vector<std::string> Traces() const;

private:
  mutable std::mutex mMutex;
  mutable std::vector<AssertReport> mReports;
  mutable std::vector<std::string> mTraces;
  CallLog* mLog = nullptr;
};

} // namespace host
