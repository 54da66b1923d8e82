// The description the bundle gives a host, recorded call by call through its entry points.
#include "host/DescriptionRecorder.h"
#include "host/LoadedBundle.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
using host::LoadedBundle;
using host::RecordingCollection;
using Calls = std::vector<std::string>;

// Every call one component's description makes, in order.
Calls ComponentCalls(const char* stem, const char* nativeID, const char* audioSuiteID)
{
  // The three identifiers arrive as text already in the form the recorder logs. The list is
  // compared entry by entry, so the field order 6, 4, 5 is part of the expectation.
  Calls calls = {"NewComponentDescriptor()", "AddPrivateData(6, 4, 0)", "AddPrivateData(4, 4, 0)",
                 "AddPrivateData(5, 4, 0)", "AddMIDINode(7, 3, \"Transport\", 0x0000FFFF)"};
  // Fifteen calls that differ in the field number alone.
  for (int field = 8; field <= 22; ++field)
    calls.push_back("AddPrivateData(" + std::to_string(field) + ", 4, 0)");
  // Here too the order is fixed: field 24 comes before 23. The stem value is expected twice, for
  // properties 51 and 52, so input and output of a component cannot differ.
  const Calls rest = {"AddAudioIn(0)",
                      "AddAudioOut(1)",
                      "AddAudioBufferLength(2)",
                      "AddClock(3)",
                      "AddPrivateData(24, 4, 0)",
                      "AddPrivateData(23, 8, 0)",
                      "AddDataInPort(25, 8, 1)",
                      "NewPropertyMap()",
                      "AddProperty(56, 0x00000000)",
                      std::string("AddProperty(51, ") + stem + ")",
                      std::string("AddProperty(52, ") + stem + ")",
                      "AddProperty(60, 0x00000001)",
                      "AddProperty(300, 0x00000001)",
                      "AddProperty(306, 0x00000001)",
                      "AddProperty(11, 0x4D72776B)",
                      "AddProperty(12, 0x514C4D31)",
                      std::string("AddProperty(13, ") + nativeID + ")",
                      std::string("AddProperty(14, ") + audioSuiteID + ")",
                      "AddProcessProc_Native(proc, map, null, null, null)",
                      "AddComponent(component)"};
  calls.insert(calls.end(), rest.begin(), rest.end());
  return calls;
}

// Appends the parts in argument order, so fixed calls can be written out around the generated
// component lists.
Calls Join(std::initializer_list<Calls> parts)
{
  Calls all;
  for (const Calls& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// Opens the bundle anew for each test, so the reports and traces read through Services() belong to
// that test. The failure tests below inherit this set-up.
class DescriptionTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    std::string error;
    // A fatal failure in SetUp keeps the test body from running on a bundle that did not open.
    ASSERT_TRUE(bundle.Open(QUILLMERE_TEST_BUNDLE, error)) << error;
  }
  LoadedBundle bundle;
};

// Compares the entire log, so an added, missing or moved call fails, and then checks what the
// recorder kept from those calls.
TEST_F(DescriptionTest, AllCallsSucceedInTheirOrder)
{
  RecordingCollection c;
  EXPECT_EQ(bundle.Register(c), AAX_SUCCESS);
  // The two component lists differ in stem and identifiers alone. The version 65792 is 0x010100,
  // that is 1 * 65536 + 1 * 256 + 0, in line with the 1.1.0 of the bundle's information.
  const Calls expected =
      Join({{"NewDescriptor()", "AddName(\"Quillmere\")", "AddPackageName(\"Quillmere\")", "AddCategory(1)"},
            ComponentCalls("0x00000001", "0x49454631", "0x49454131"),
            ComponentCalls("0x00010002", "0x49454632", "0x49454132"),
            {"AddProcPtr(proc, 0)", "AddProcPtr(proc, 1)",
             std::string("AddEffect(\"") + QUILLMERE_BUNDLE_ID + "\", descriptor)",
             "SetManufacturerName(\"Marrowick\")", "SetPackageVersion(65792)"}});
  EXPECT_EQ(c.log.Entries(), expected);

  // The host view the calls leave behind.
  ASSERT_EQ(c.effects.size(), 1u);
  EXPECT_EQ(c.effects[0].first, QUILLMERE_BUNDLE_ID);
  const host::RecordingEffect& effect = *c.effects[0].second;
  EXPECT_EQ(effect.names, Calls{"Quillmere"});
  EXPECT_EQ(c.packageNames, Calls{"Quillmere"});
  EXPECT_EQ(effect.categories, 1u);
  EXPECT_EQ(c.manufacturer, "Marrowick");
  EXPECT_EQ(c.version, 65792u);
  // The counts are asserted first because at() throws on a missing entry and an index past the end
  // is undefined.
  ASSERT_EQ(effect.procs.size(), 2u);
  EXPECT_NE(effect.procs.at(0), nullptr);
  EXPECT_NE(effect.procs.at(1), nullptr);
  // The two procedures must be distinct functions, whereas both components below share one process
  // function.
  EXPECT_NE(effect.procs.at(0), effect.procs.at(1));
  ASSERT_EQ(effect.components.size(), 2u);
  EXPECT_NE(effect.components[0]->process, nullptr);
  EXPECT_EQ(effect.components[0]->process, effect.components[1]->process);
  // A description that succeeds leaves no assert report and no trace with the host.
  EXPECT_TRUE(bundle.Services().Reports().empty());
  EXPECT_TRUE(bundle.Services().Traces().empty());
}

// One failing host call and the calls of the description that the host then sees, leaving out
// those inside a component.
struct FailureCase
{
  const char* name;
  const char* operation; // the failing call
  // Counted from 1 over the calls of that name: 2 for AddProcPtr fails the second one and lets the
  // first pass.
  int occurrence;
  AAX_Result code; // what the call answers (factories answer null)
  // What registration returns. It equals the injected code except in the cases where the
  // description ignores the failure and still succeeds.
  AAX_Result expected;
  Calls outline;
};

// Calls made while a component is being filled are absent here, so an outline shows AddComponent
// alone for a finished component. The two host services are included to show where errors are
// reported.
const std::vector<std::string> kOutlineCalls = {
    "NewDescriptor", "AddName",   "AddPackageName",      "AddCategory",       "AddComponent",
    "AddProcPtr",    "AddEffect", "SetManufacturerName", "SetPackageVersion", "HandleAssertFailure",
    "Trace"};

// Keeps the matching entries whole and in order. The opening bracket is part of the comparison, so
// a longer call name that merely begins with a listed one does not match, and an entry can match
// one name at most.
Calls Outline(const Calls& log)
{
  Calls outline;
  for (const std::string& entry : log)
    for (const std::string& call : kOutlineCalls)
      if (entry.compare(0, call.size() + 1, call + "(") == 0) outline.push_back(entry);
  return outline;
}

const std::string kEffect = std::string("AddEffect(\"") + QUILLMERE_BUNDLE_ID + "\", descriptor)";
// Expected after each AddComponent while an earlier error is pending. The numbers in these two
// reports are matched exactly, so a change in the description that alters them must be carried
// over here.
const std::string kReport236 = "HandleAssertFailure(236, \"err == AAX_SUCCESS\", 1)";
// Expected once the second AddProcPtr or the AddEffect is done and an error is pending.
const std::string kReport251 = "HandleAssertFailure(251, \"err == AAX_SUCCESS\", 1)";
// The text ends in the decimal result code, so a trace also proves which error was carried to the
// end.
std::string Trace(AAX_Result code)
{
  return "Trace(1, \"AAXRegisterPlugin exception caught: AAX_Result " + std::to_string(code) + "\")";
}

// Three outcomes are covered. After a failed AddName the description goes on: both components are
// added, each followed by a report, AddEffect is skipped, manufacturer and version are still set,
// and the trace comes last. A failure inside a component cuts straight to the trace, so with the
// stereo process call failing one AddComponent remains. Ignored failures give the full outline
// without report or trace, and success.
const FailureCase kFailures[] = {
    {"NoDescriptor",
     "NewDescriptor",
     1,
     AAX_ERROR_NULL_OBJECT,
     AAX_ERROR_NULL_OBJECT,
     {"NewDescriptor()", Trace(AAX_ERROR_NULL_OBJECT)}},
    {"AddNameFails",
     "AddName",
     1,
     AAX_ERROR_INVALID_PARAMETER_ID,
     AAX_ERROR_INVALID_PARAMETER_ID,
     {"NewDescriptor()", "AddName(\"Quillmere\")", "AddPackageName(\"Quillmere\")", "AddCategory(1)",
      "AddComponent(component)", kReport236, "AddComponent(component)", kReport236, "AddProcPtr(proc, 0)",
      "AddProcPtr(proc, 1)", kReport251, "SetManufacturerName(\"Marrowick\")", "SetPackageVersion(65792)",
      Trace(AAX_ERROR_INVALID_PARAMETER_ID)}},
    {"OnlyAddEffectFails",
     "AddEffect",
     1,
     AAX_ERROR_UNIMPLEMENTED,
     AAX_ERROR_UNIMPLEMENTED,
     {"NewDescriptor()", "AddName(\"Quillmere\")", "AddPackageName(\"Quillmere\")", "AddCategory(1)",
      "AddComponent(component)", "AddComponent(component)", "AddProcPtr(proc, 0)", "AddProcPtr(proc, 1)",
      kEffect, kReport251, "SetManufacturerName(\"Marrowick\")", "SetPackageVersion(65792)",
      Trace(AAX_ERROR_UNIMPLEMENTED)}},
    {"SecondProcPtrFails",
     "AddProcPtr",
     2,
     AAX_ERROR_NULL_OBJECT,
     AAX_ERROR_NULL_OBJECT,
     {"NewDescriptor()", "AddName(\"Quillmere\")", "AddPackageName(\"Quillmere\")", "AddCategory(1)",
      "AddComponent(component)", "AddComponent(component)", "AddProcPtr(proc, 0)", "AddProcPtr(proc, 1)",
      kReport251, "SetManufacturerName(\"Marrowick\")", "SetPackageVersion(65792)",
      Trace(AAX_ERROR_NULL_OBJECT)}},
    // A failing call inside a component ends the whole description at once.
    {"MonoAudioInFails",
     "AddAudioIn",
     1,
     AAX_ERROR_INVALID_PARAMETER_ID,
     AAX_ERROR_INVALID_PARAMETER_ID,
     {"NewDescriptor()", "AddName(\"Quillmere\")", "AddPackageName(\"Quillmere\")", "AddCategory(1)",
      Trace(AAX_ERROR_INVALID_PARAMETER_ID)}},
    {"MonoComponentIsNull",
     "NewComponentDescriptor",
     1,
     AAX_ERROR_NULL_OBJECT,
     AAX_ERROR_NULL_OBJECT,
     {"NewDescriptor()", "AddName(\"Quillmere\")", "AddPackageName(\"Quillmere\")", "AddCategory(1)",
      Trace(AAX_ERROR_NULL_OBJECT)}},
    {"MonoPropertyMapIsNull",
     "NewPropertyMap",
     1,
     AAX_ERROR_NULL_OBJECT,
     AAX_ERROR_NULL_OBJECT,
     {"NewDescriptor()", "AddName(\"Quillmere\")", "AddPackageName(\"Quillmere\")", "AddCategory(1)",
      Trace(AAX_ERROR_NULL_OBJECT)}},
    {"StereoProcessProcFails",
     "AddProcessProc_Native",
     2,
     AAX_ERROR_UNIMPLEMENTED,
     AAX_ERROR_UNIMPLEMENTED,
     {"NewDescriptor()", "AddName(\"Quillmere\")", "AddPackageName(\"Quillmere\")", "AddCategory(1)",
      "AddComponent(component)", Trace(AAX_ERROR_UNIMPLEMENTED)}},
    // Results the description ignores.
    {"PackageNameFails",
     "AddPackageName",
     1,
     AAX_ERROR_UNIMPLEMENTED,
     AAX_SUCCESS,
     {"NewDescriptor()", "AddName(\"Quillmere\")", "AddPackageName(\"Quillmere\")", "AddCategory(1)",
      "AddComponent(component)", "AddComponent(component)", "AddProcPtr(proc, 0)", "AddProcPtr(proc, 1)",
      kEffect, "SetManufacturerName(\"Marrowick\")", "SetPackageVersion(65792)"}},
    {"ManufacturerNameFails",
     "SetManufacturerName",
     1,
     AAX_ERROR_UNIMPLEMENTED,
     AAX_SUCCESS,
     {"NewDescriptor()", "AddName(\"Quillmere\")", "AddPackageName(\"Quillmere\")", "AddCategory(1)",
      "AddComponent(component)", "AddComponent(component)", "AddProcPtr(proc, 0)", "AddProcPtr(proc, 1)",
      kEffect, "SetManufacturerName(\"Marrowick\")", "SetPackageVersion(65792)"}},
};

// Takes the opened bundle from the fixture above and adds the case as a parameter.
class DescriptionFailureTest : public DescriptionTest, public ::testing::WithParamInterface<FailureCase>
{
};

TEST_P(DescriptionFailureTest, FollowsTheErrorRules)
{
  const FailureCase& f = GetParam();
  RecordingCollection c;
  // The failure has to be armed before registration, which makes all the recorded calls in one go.
  c.log.FailOn(f.operation, f.occurrence, f.code);
  EXPECT_EQ(bundle.Register(c), f.expected);
  // The log includes the failing call itself, so it appears in the outline like one that
  // succeeded.
  EXPECT_EQ(Outline(c.log.Entries()), f.outline);
  // An effect reaches the collection exactly when registration succeeds, even if it was AddEffect
  // itself that failed.
  EXPECT_EQ(c.effects.empty(), f.expected != AAX_SUCCESS);
  // Every report names the description's source file.
  for (const host::AssertReport& r : bundle.Services().Reports())
    EXPECT_TRUE(r.file.ends_with("plugin/Description.cpp")) << r.file;
}

// Uses the name of the case instead of an index, so a failing row can be found in the table
// directly.
INSTANTIATE_TEST_SUITE_P(Cases, DescriptionFailureTest, ::testing::ValuesIn(kFailures),
                         [](const ::testing::TestParamInfo<FailureCase>& p) { return p.param.name; });

} // namespace
