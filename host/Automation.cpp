/*
 * Turns automation text into events sorted by frame, and checks numbers strictly. The parser takes
 * one line at a time: it cuts off the comment, then moves a single position over blanks and words
 * to pick out frame, parameter and value. It stops at the first bad line with a message naming
 * file and line.
 */
#include "host/Automation.h"
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace host
{

bool ParseNumber(const std::string& text, double& value)
{
  // strtod would skip leading white space by itself, so it is refused here.
  if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
  errno = 0;
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  // errno catches overflow such as 1e999, the end pointer trailing text as in "1.5x", and isfinite
  // the words "inf" and "nan".
  return errno == 0 && end == text.c_str() + text.size() && std::isfinite(value);
}

namespace
{
// A carriage return counts as a blank, so lines ending in CR LF parse like the others.
void SkipBlanks(const std::string& s, size_t& pos)
{
  while (pos < s.size() && (s[pos] == ' ' || s[pos] == '\t' || s[pos] == '\r')) ++pos;
}

// Returns an empty string at the end of the line, which the parser treats as a missing field.
std::string Word(const std::string& s, size_t& pos)
{
  const size_t start = pos;
  while (pos < s.size() && s[pos] != ' ' && s[pos] != '\t' && s[pos] != '\r') ++pos;
  return s.substr(start, pos - start);
}
} // namespace

bool ParseAutomation(const std::string& text, const std::string& fileName,
                     std::vector<AutomationEvent>& events, std::string& error)
{
  events.clear();
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line))
  {
    ++number;
    const std::string where = fileName + ":" + std::to_string(number) + ": ";
    // A '#' inside a quoted name is part of the name.
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i)
    {
      if (line[i] == '"')
        quoted = !quoted;
      else if (line[i] == '#' && !quoted)
      {
        line.resize(i);
        break;
      }
    }
    size_t pos = 0;
    SkipBlanks(line, pos);
    if (pos == line.size()) continue;

    AutomationEvent event;
    event.line = number;
    const std::string frameText = Word(line, pos);
    char* end = nullptr;
    errno = 0;
    const long long frame = std::strtoll(frameText.c_str(), &end, 10);
    // strtoll accepts a sign, so "+5" and "-0" are refused by their first character.
    if (frameText.empty() || errno != 0 || end != frameText.c_str() + frameText.size() || frame < 0 ||
        frameText[0] == '+' || frameText[0] == '-')
    {
      error = where + "frame '" + frameText + "' is not a whole number of frames (0 or more)";
      return false;
    }
    event.frame = frame;

    SkipBlanks(line, pos);
    if (pos < line.size() && line[pos] == '"')
    {
      const size_t close = line.find('"', pos + 1);
      if (close == std::string::npos)
      {
        error = where + "parameter name without its closing '\"'";
        return false;
      }
      event.param = line.substr(pos + 1, close - pos - 1);
      pos = close + 1;
      if (pos < line.size() && line[pos] != ' ' && line[pos] != '\t' && line[pos] != '\r')
      {
        error = where + "expected a blank after the parameter name";
        return false;
      }
    }
    else
      event.param = Word(line, pos);
    if (event.param.empty())
    {
      error = where + "expected FRAME PARAM VALUE";
      return false;
    }

    SkipBlanks(line, pos);
    const std::string valueText = Word(line, pos);
    SkipBlanks(line, pos);
    // Text after the value is an error: in "100 Mix 50 60" the position stops at 60, short of the
    // end.
    if (valueText.empty() || pos != line.size())
    {
      error = where + "expected FRAME PARAM VALUE";
      return false;
    }
    if (!ParseNumber(valueText, event.value))
    {
      error = where + "value '" + valueText + "' is not a number";
      return false;
    }
    // If a later line is bad, the events gathered so far stay in the vector, unsorted.
    events.push_back(std::move(event));
  }
  std::stable_sort(events.begin(), events.end(),
                   [](const AutomationEvent& a, const AutomationEvent& b) { return a.frame < b.frame; });
  return true;
}

} // namespace host
