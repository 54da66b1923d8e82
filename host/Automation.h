#pragma once
// The render command's automation file: lines "FRAME PARAM VALUE", PARAM a host identifier or
// a parameter name (in double quotes when it holds blanks), VALUE in the parameter's plain units.
// '#' starts a comment; blank lines are ignored. Main thread; allocates.
#include <string>
#include <vector>

namespace host
{

struct AutomationEvent
{
  long long frame = 0;
  std::string param;
  double value = 0.0;
  int line = 0; // in the file, for messages
};

// Events ordered by frame, equal frames in file order. False with "FILE:LINE: ..." on a bad line.
bool ParseAutomation(const std::string& text, const std::string& fileName,
                     std::vector<AutomationEvent>& events, std::string& error);

// A plain-unit value: a finite decimal number and nothing else.
bool ParseNumber(const std::string& text, double& value);

} // namespace host
