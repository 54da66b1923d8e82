// The kit's parameter: initialisation, value setting (step rounding, clamping, refusals) and its
// text with label.
#include "IParam.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using iplug::IParam;

namespace
{
// The tests initialise an IParam, which fixes its type, range, step and text, then set it by plain
// or normalised value and read back the value, the normalised value or the display text.
// Initialisation comes before any setting because rounding and clamping depend on it. Set and
// SetNormalized accept infinities and out-of-range numbers by clamping them, and answer false for
// NaN without touching the value.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct SetCase
{
  bool stepped; // an int parameter 0..1, else a double -12..12 with step 0.1
  double in;
  double expected;
};

class ParamSet : public ::testing::TestWithParam<SetCase>
{
};
} // namespace

TEST_P(ParamSet, RoundsSteppedValuesThenClamps)
{
  const SetCase& c = GetParam();
  IParam p;
  if (c.stepped)
    p.InitInt("Switch", 0, 0, 1);
  else
    p.InitDouble("Gain", 0, -12, 12, 0.1, "dB");
  // Set answers true even when it has to clamp, so an infinity counts as accepted.
  ASSERT_TRUE(p.Set(c.in));
  EXPECT_EQ(p.Value(), c.expected);
  // The comparison above cannot tell -0.0 from 0.0, so the sign bit is checked as well: an int
  // parameter set to -0.5 must hold plain zero.
  EXPECT_FALSE(std::signbit(p.Value()) && c.expected == 0.0 && c.stepped);
}

// For the int parameter halves round up before the clamp: 0.5 gives 1, and 7 is cut to 1. The
// double parameter is clamped but not rounded to its step, so 2.57 stays 2.57 although the step is
// 0.1.
INSTANTIATE_TEST_SUITE_P(Table, ParamSet,
                         ::testing::Values(SetCase{true, 0.6, 1}, SetCase{true, 0.5, 1},
                                           SetCase{true, 0.49, 0}, SetCase{true, 7, 1},
                                           SetCase{true, -0.5, 0}, SetCase{true, -3, 0},
                                           SetCase{true, kInf, 1}, SetCase{true, -kInf, 0},
                                           SetCase{false, 2.57, 2.57}, SetCase{false, 3.14, 3.14},
                                           SetCase{false, 12.0001, 12}, SetCase{false, -100, -12},
                                           SetCase{false, kInf, 12}, SetCase{false, -kInf, -12}));

TEST(Param, NotANumberIsRefusedAndTheValueKept)
{
  IParam p;
  p.InitDouble("Gain", 0, -12, 12, 0.1, "dB");
  // A value other than the default of 0 is needed here, or the last check could not tell a kept
  // value from a reset one.
  ASSERT_TRUE(p.Set(3.0));
  EXPECT_FALSE(p.Set(kNaN));
  EXPECT_FALSE(p.SetNormalized(kNaN));
  EXPECT_FALSE(p.SetNormalized(-kNaN));
  EXPECT_EQ(p.Value(), 3.0);
}

TEST(Param, NormalisedValuesGoThroughTheLinearShape)
{
  IParam p;
  p.InitDouble("Mix", 100, 0, 100, 1, "%");
  // The range 0 to 100 maps linearly, and the step of 1 does not round the result: 0.123 gives
  // 12.3. Inputs outside 0 to 1 end at the limits, so 2.0 gives 100 and -1.0 gives 0.
  const struct
  {
    double n, v;
  } cases[] = {{0.0, 0.0},   {1.0, 100.0}, {0.5, 50.0},  {0.123, 12.3},
               {2.0, 100.0}, {-1.0, 0.0},  {kInf, 100.0}};
  for (const auto& c : cases)
  {
    ASSERT_TRUE(p.SetNormalized(c.n));
    EXPECT_DOUBLE_EQ(p.Value(), c.v) << c.n;
  }
  p.Set(25.0);
  EXPECT_EQ(p.GetNormalized(), 0.25);
}

TEST(Param, InitialisationStoresWhatItWasGiven)
{
  IParam p;
  EXPECT_EQ(p.Type(), IParam::kTypeNone);
  EXPECT_EQ(p.Unit(), IParam::kUnitCustom); // a new parameter's unit
  // The default of 5 lies above the maximum of 0.5 to show the clamp, and the three texts are too
  // long, so that each is cut to 31 characters.
  p.InitDouble("A name longer than thirty-one characters", 5, 0, 0.5, 0.25,
               "a label of more than 31 characters", 0, "a group of more than 31 characters");
  EXPECT_EQ(std::string(p.GetName()), "A name longer than thirty-one c");
  EXPECT_EQ(std::string(p.GetLabel()).size(), 31u);
  EXPECT_EQ(std::string(p.GetGroup()).size(), 31u);
  EXPECT_EQ(p.GetMax(), 0.5); // max(0.5, 0 + 0.25)
  EXPECT_EQ(p.Value(), 0.5);  // default clamped
  EXPECT_EQ(p.GetDisplayPrecision(), 2);

  IParam narrow;
  narrow.InitDouble("Narrow", 0, 0, 0.1, 1); // maximum below minimum + step
  EXPECT_EQ(narrow.GetMax(), 1.0);

  IParam steps[4];
  // Display precision follows the decimals of the step up to a limit of 6: 1 gives 0, 0.001 gives
  // 3, and 1e-9 stops at 6.
  const double stepValues[] = {1, 0.1, 0.001, 1e-9};
  const int precisions[] = {0, 1, 3, 6};
  for (int i = 0; i < 4; ++i)
  {
    steps[i].InitDouble("p", 0, 0, 1, stepValues[i]);
    EXPECT_EQ(steps[i].GetDisplayPrecision(), precisions[i]) << stepValues[i];
  }

  IParam sw;
  sw.InitInt("Switch", 1, 0, 1, "", 0, "");
  EXPECT_EQ(sw.Type(), IParam::kTypeInt);
  EXPECT_TRUE(sw.GetStepped());
  EXPECT_EQ(sw.GetStep(), 1.0);
  EXPECT_EQ(sw.Value(), 1.0);
}

TEST(Param, DisplayTextsAreMatchedExactly)
{
  IParam p;
  p.InitInt("Oversample", 0, 0, 1);
  p.SetDisplayText(0.0, "Oversampling Off");
  p.SetDisplayText(1.0, "a display text longer than thirty-one characters");
  iplug::WDL_String text;
  p.GetDisplayWithLabel(text, true);
  EXPECT_STREQ(text.Get(), "Oversampling Off");
  p.Set(1.0);
  p.GetDisplayWithLabel(text, true);
  EXPECT_EQ(std::string(text.Get()).size(), 31u);
  // Passing false bypasses the display texts and gives the number, even though value 1 has a text.
  // Each call replaces what the string held before.
  p.GetDisplayWithLabel(text, false);
  EXPECT_STREQ(text.Get(), "1");
  // 0.5 lies between the two values that have texts. The look-up does not pick the nearest one but
  // returns null.
  EXPECT_EQ(p.GetDisplayText(0.5), nullptr);
}

TEST(Param, NumbersAtTheDisplayPrecisionWithLabel)
{
  // A result that rounds to zero loses its minus sign: -0.04 gives "0.0 dB", while -0.06 keeps it
  // as "-0.1 dB". With no decimals, halves go away from zero (2.5 gives 3, -2.5 gives -3), whereas
  // 1.25 at one decimal gives 1.2. An empty label adds no trailing space.
  const struct
  {
    double step;
    const char* label;
    double value;
    const char* text;
  } cases[] = {
      {0.1, "dB", 3.14, "3.1 dB"},   {0.1, "dB", -0.04, "0.0 dB"}, {0.1, "dB", -0.0, "0.0 dB"},
      {0.1, "dB", -0.06, "-0.1 dB"}, {0.1, "", 1.25, "1.2"},       {1, "%", 2.5, "3 %"},
      {1, "%", -2.5, "-3 %"},        {1, "%", -0.4, "0 %"},        {1, "", 7.0, "7"},
      {0.01, "s", -0.004, "0.00 s"},
  };
  for (const auto& c : cases)
  {
    IParam p;
    p.InitDouble("p", 0, -100, 100, c.step, c.label);
    p.Set(c.value);
    iplug::WDL_String text;
    p.GetDisplayWithLabel(text, true);
    EXPECT_STREQ(text.Get(), c.text) << c.value;
  }
}
