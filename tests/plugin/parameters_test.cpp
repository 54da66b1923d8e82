// The 45-parameter table as the kit holds it after construction, the texts with label, and how
// host and restored values land in the parameters.
#include "HostDouble.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{
// One expected parameter. The two display texts are null for a parameter that has none, and the
// test then expects a text count of 0.
struct Row
{
  int index;
  const char* name;
  bool isInt;
  double defaultVal, minVal, maxVal, step;
  const char* label;
  const char* text0;
  const char* text1;
  const char* defaultText; // GetDisplayWithLabel at the default
};

// The rows keep raw pointers into names, so names is static and outlives the call. Every name is
// added before the first c_str() is taken, because a growing vector may move its strings. A second
// call would invalidate the pointers of rows returned earlier.
std::vector<Row> TableRows()
{
  static const char* bands[] = {"31 Hz", "63 Hz", "125 Hz", "250 Hz", "500 Hz",
                                "1 kHz", "2 kHz", "4 kHz",  "8 kHz",  "16 kHz"};
  static std::vector<std::string> names;
  names.clear();
  // Positions in names match parameter indices up to 19. After that they part: mode names sit at
  // 20 to 29 but belong to parameters 23 to 32, and bypass names sit at 30 to 39 but belong to 34
  // to 43.
  for (int k = 0; k < 10; ++k) names.push_back(std::string("E-") + bands[k]);
  for (int k = 0; k < 10; ++k) names.push_back(std::string("S-") + bands[k]);
  for (int k = 0; k < 10; ++k) names.push_back("Band " + std::to_string(k + 1) + " Mode");
  for (int k = 0; k < 10; ++k) names.push_back("Band " + std::to_string(k + 1) + " Bypass");

  std::vector<Row> rows;
  for (int i = 0; i < 20; ++i)
    rows.push_back({i, names[i].c_str(), false, 0, -12, 12, 0.1, "dB", nullptr, nullptr, "0.0 dB"});
  rows.push_back({20, "Input", false, 0, -12, 12, 0.1, "dB", nullptr, nullptr, "0.0 dB"});
  rows.push_back({21, "Output", false, 0, -12, 12, 0.1, "dB", nullptr, nullptr, "0.0 dB"});
  rows.push_back({22, "Mix", false, 100, 0, 100, 1, "%", nullptr, nullptr, "100 %"});
  for (int k = 0; k < 10; ++k)
    rows.push_back(
        {23 + k, names[20 + k].c_str(), true, 0, 0, 1, 1, "", "Equalizer", "Saturator", "Equalizer"});
  rows.push_back({33, "Main Bypass", true, 1, 0, 1, 1, "", nullptr, nullptr, "1"});
  for (int k = 0; k < 10; ++k)
    rows.push_back({34 + k, names[30 + k].c_str(), true, 1, 0, 1, 1, "", nullptr, nullptr, "1"});
  rows.push_back(
      {44, "Oversample", true, 0, 0, 1, 1, "", "Oversampling Off", "Oversampling On", "Oversampling Off"});
  return rows;
}

// One host is shared by all rows, since building one per row would add nothing. The test body must
// therefore only read from it: a changed parameter would break the default-value checks of the
// rows that follow.
class ParameterTable : public ::testing::TestWithParam<Row>
{
protected:
  static void SetUpTestSuite()
  {
    sHost = new HostDouble;
    ASSERT_TRUE(sHost->CreateAndInitialize());
  }
  static void TearDownTestSuite()
  {
    delete sHost;
    sHost = nullptr;
  }
  static HostDouble* sHost;
};
HostDouble* ParameterTable::sHost = nullptr;
} // namespace

TEST_P(ParameterTable, RowAsTheKitHoldsItAndAsTheHostSeesIt)
{
  const Row& row = GetParam();
  const iplug::IParam* p = sHost->Plug().GetParam(row.index);
  ASSERT_NE(p, nullptr);
  EXPECT_STREQ(p->GetName(), row.name);
  EXPECT_EQ(p->Type(), row.isInt ? iplug::IParam::kTypeInt : iplug::IParam::kTypeDouble);
  EXPECT_EQ(p->GetStepped(), row.isInt); // "Mix" has step 1 but is not stepped
  EXPECT_EQ(p->GetDefault(), row.defaultVal);
  EXPECT_EQ(p->Value(), row.defaultVal);
  EXPECT_EQ(p->GetMin(), row.minVal);
  EXPECT_EQ(p->GetMax(), row.maxVal);
  EXPECT_EQ(p->GetStep(), row.step);
  EXPECT_STREQ(p->GetLabel(), row.label);
  EXPECT_STREQ(p->GetGroup(), "");
  EXPECT_EQ(p->GetFlags(), row.isInt ? int(iplug::IParam::kFlagStepped) : 0);
  EXPECT_EQ(p->Unit(), iplug::IParam::kUnitCustom);
  // The kit derives the number of decimals from the step: 0.1 shows one decimal, 1 shows none.
  EXPECT_EQ(p->GetDisplayPrecision(), row.step == 1 ? 0 : 1);
  ASSERT_EQ(p->NDisplayTexts(), row.text0 ? 2 : 0);
  if (row.text0)
  {
    EXPECT_STREQ(p->GetDisplayText(0.0), row.text0);
    EXPECT_STREQ(p->GetDisplayText(1.0), row.text1);
  }
  iplug::WDL_String text;
  p->GetDisplayWithLabel(text, true);
  EXPECT_STREQ(text.Get(), row.defaultText);

  // Host side: the master bypass first, then "index + 1".
  const AAX_ParameterDescription* d = sHost->Effect()->GetParameterDescription(row.index + 1);
  // Row 22, "Mix", is found at host position 23 and carries the identifier "23", because position
  // 0 is taken by the master bypass.
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->identifier, std::to_string(row.index + 1));
  EXPECT_EQ(d->name, row.name);
  EXPECT_EQ(d->label, row.label);
  EXPECT_EQ(d->defaultValue, row.defaultVal);
  EXPECT_EQ(d->minValue, row.minVal);
  EXPECT_EQ(d->maxValue, row.maxVal);
  EXPECT_EQ(d->continuous, !row.isInt);
  // The host-side precision does not follow the step: "Mix" shows no decimals in the kit but is
  // described to the host with 2.
  EXPECT_EQ(d->displayPrecision, row.isInt ? 0 : 2);
  EXPECT_TRUE(d->automatable);
}

// Test names are built from the index because parameter names contain spaces and hyphens, which
// GoogleTest does not accept in a test name.
INSTANTIATE_TEST_SUITE_P(AllParameters, ParameterTable, ::testing::ValuesIn(TableRows()),
                         [](const auto& row) { return "Index" + std::to_string(row.param.index); });

TEST(ParameterIdentifiers, BandModeMainBypassAndBandTenBypass)
{
  HostDouble host;
  ASSERT_TRUE(host.CreateAndInitialize());
  const struct
  {
    const char* id;
    const char* name;
  } cases[] = {{"24", "Band 1 Mode"}, {"34", "Main Bypass"}, {"44", "Band 10 Bypass"}};
  for (const auto& c : cases)
  {
    std::string name;
    EXPECT_EQ(host.Effect()->GetParameterName(c.id, &name), AAX_SUCCESS);
    EXPECT_EQ(name, c.name);
  }
  int32_t n = 0;
  host.Effect()->GetNumberOfParameters(&n);
  // The 45 parameters of the table plus the master bypass.
  EXPECT_EQ(n, 46);
  std::string first;
  host.Effect()->GetParameterIDFromIndex(0, &first);
  EXPECT_EQ(first, iplug::IPlugAAX::kMasterBypassID);
}

// Host values through the linear shape, switches rounded to the nearest whole number.
TEST(ParameterValues, HostNormalisedValuesLandAsTheTableSays)
{
  HostDouble host;
  ASSERT_TRUE(host.CreateAndInitialize());
  // For a gain, 0.75 gives -12 + 0.75 * 24 = 6. Inputs outside 0 to 1 are clamped first, so 1.7
  // lands on 100 percent and -3.0 on 0. For the switches 0.5 already rounds up to 1.
  const struct
  {
    int index;
    double normalized;
    double expected;
  } cases[] = {
      {23, 0.5, 1.0},  {23, 0.49, 0.0}, {33, 0.49, 0.0}, {33, 0.5, 1.0}, {44, 0.5, 1.0},   {44, 0.49, 0.0},
      {22, 0.5, 50.0}, {0, 0.0, -12.0}, {0, 1.0, 12.0},  {0, 0.75, 6.0}, {22, 1.7, 100.0}, {22, -3.0, 0.0},
  };
  for (const auto& c : cases)
  {
    // With an integer SetParam takes the parameter index, whereas the string form takes the host
    // identifier, which is one higher.
    EXPECT_EQ(host.SetParam(c.index, c.normalized), AAX_SUCCESS);
    EXPECT_EQ(host.Plug().GetParam(c.index)->Value(), c.expected) << c.index << " at " << c.normalized;
  }
}

TEST(ParameterValues, AGainOffItsStepIsKeptAndShownAtTheStepsPrecision)
{
  HostDouble host;
  ASSERT_TRUE(host.Create());
  iplug::IParam* p = host.Plug().GetParam(0);
  // Rounding affects the text, not the stored value: 3.14 stays 3.14 and reads "3.1 dB". -0.04
  // rounds to zero and must lose its minus sign, while -0.05 is a half step and goes away from
  // zero to -0.1.
  const struct
  {
    double value;
    const char* text;
  } cases[] = {{3.14, "3.1 dB"}, {-3.5, "-3.5 dB"}, {-0.04, "0.0 dB"}, {-0.05, "-0.1 dB"}, {12.0, "12.0 dB"}};
  for (const auto& c : cases)
  {
    ASSERT_TRUE(p->Set(c.value));
    EXPECT_EQ(p->Value(), c.value);
    iplug::WDL_String text;
    p->GetDisplayWithLabel(text, true);
    EXPECT_STREQ(text.Get(), c.text);
  }
  // "Mix" at precision 0: rounded half away from zero, never "-0".
  iplug::IParam* mix = host.Plug().GetParam(Quillmere::kMix);
  const struct
  {
    double value;
    const char* text;
  } mixCases[] = {{49.5, "50 %"}, {0.4, "0 %"}, {99.49, "99 %"}};
  for (const auto& c : mixCases)
  {
    mix->Set(c.value);
    iplug::WDL_String text;
    mix->GetDisplayWithLabel(text, true);
    EXPECT_STREQ(text.Get(), c.text);
  }
}
