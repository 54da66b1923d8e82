// The render command's automation file format.
#include "host/Automation.h"

#include <gtest/gtest.h>

namespace
{
using host::AutomationEvent;

TEST(AutomationTest, ParsesIdentifiersQuotedNamesCommentsAndKeepsFileOrderForEqualFrames)
{
  const std::string text = "# frame param value\n"
                           "\n"
                           "4800 \"E-1 kHz\" 6.5   # boost\n"
                           "  0 21 -3\n"
                           "4800 \"Band 1 Mode\" 1\r\n"
                           "100 Mix 50\n"
                           "4800 23 0\n";
  std::vector<AutomationEvent> events;
  std::string error;
  ASSERT_TRUE(host::ParseAutomation(text, "a.txt", events, error)) << error;
  struct Expected
  {
    long long frame;
    const char* param;
    double value;
    int line;
  };
  const Expected expected[] = {{0, "21", -3.0, 4},
                               {100, "Mix", 50.0, 6},
                               {4800, "E-1 kHz", 6.5, 3},
                               {4800, "Band 1 Mode", 1.0, 5},
                               {4800, "23", 0.0, 7}};
  ASSERT_EQ(events.size(), std::size(expected));
  for (size_t i = 0; i < events.size(); ++i)
  {
    EXPECT_EQ(events[i].frame, expected[i].frame) << i;
    EXPECT_EQ(events[i].param, expected[i].param) << i;
    EXPECT_EQ(events[i].value, expected[i].value) << i;
    EXPECT_EQ(events[i].line, expected[i].line) << i;
  }
}

struct BadLine
{
  const char* text;
  const char* message;
};

class AutomationBadLineTest : public ::testing::TestWithParam<BadLine>
{
};

TEST_P(AutomationBadLineTest, NamesFileAndLine)
{
  std::vector<AutomationEvent> events;
  std::string error;
  EXPECT_FALSE(host::ParseAutomation(std::string("0 1 0\n") + GetParam().text, "auto.txt", events, error));
  // Searching backwards from position 0 can match at the very start alone, which makes this a
  // prefix test: 0 on a match, npos otherwise.
  EXPECT_EQ(error.rfind(std::string("auto.txt:2: ") + GetParam().message, 0), 0u) << error;
}

// Too few and too many fields share one message. A C number parser would take nan, inf and the 3
// of 3dB, so these rows need checks beyond a plain conversion.
INSTANTIATE_TEST_SUITE_P(Cases, AutomationBadLineTest,
                         ::testing::Values(BadLine{"-5 1 0", "frame '-5'"}, BadLine{"1.5 1 0", "frame '1.5'"},
                                           BadLine{"x 1 0", "frame 'x'"}, BadLine{"10 1", "expected FRAME"},
                                           BadLine{"10 \"Input 3", "parameter name without"},
                                           BadLine{"10 \"Input\"3 1", "expected a blank"},
                                           BadLine{"10 1 2 3", "expected FRAME"},
                                           BadLine{"10 1 nan", "value 'nan' is not a number"},
                                           BadLine{"10 1 inf", "value 'inf' is not a number"},
                                           BadLine{"10 1 3dB", "value '3dB' is not a number"}));

} // namespace
