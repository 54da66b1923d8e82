/*
 * Appends each assertion report and trace to an in-memory list under one mutex, and to the
 * attached call log if there is one; readers take the same mutex and get copies, so they hold no
 * reference into a list that another thread may grow.
 */
#include "host/HostServices.h"
#include "host/DescriptionRecorder.h"

namespace host
{

AAX_Result HostServices::HandleAssertFailure(const char* file, int32_t line, const char* note,
                                             int32_t flags) const
{
  std::lock_guard<std::mutex> lock(mMutex);
  AssertReport report{file ? file : "", line, note ? note : "", flags};
  if (mLog)
    mLog->Append("HandleAssertFailure(" + std::to_string(line) + ", \"" + report.note + "\", " +
                 std::to_string(flags) + ")");
  // Moved last, because the log line above still reads the note.
  mReports.push_back(std::move(report));
  return AAX_SUCCESS;
}

AAX_Result HostServices::Trace(int32_t priority, const char* message) const
{
  std::lock_guard<std::mutex> lock(mMutex);
  std::string text = message ? message : "";
  if (mLog) mLog->Append("Trace(" + std::to_string(priority) + ", \"" + text + "\")");
  mTraces.push_back(std::move(text));
  return AAX_SUCCESS;
}

std::vector<AssertReport> HostServices::Reports() const
{
  std::lock_guard<std::mutex> lock(mMutex);
  return mReports;
}

std::vector<std::string> HostServices::Traces() const
{
  std::lock_guard<std::mutex> lock(mMutex);
  return mTraces;
}

} // namespace host
