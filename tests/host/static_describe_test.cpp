// The kit's component description for setups other than the plug-in's own, and its limits.
// Links the kit directly: these setups cannot reach it through the bundle.
#include "AAX_CIPlugParameters.h"
#include "AAX_CheckedResult.h"
#include "AAX_SIPlugSetupInfo.h"
#include "host/DescriptionRecorder.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace
{
// One setup and the host calls it should and should not lead to.
struct SetupCase
{
  const char* name;
  // Changes a default setup in place, so a case states only what differs from the defaults.
  std::function<void(AAX_SIPlugSetupInfo&)> change;
  std::vector<std::string> present; // calls that must be in the log
  std::vector<std::string> absent;  // calls that must not
};

// A MIDI field the setup does not ask for is still added, as private data under the same index,
// which keeps the later indexes in place. That is why cases list the MIDI node as present and the
// private data of that index as absent, or the reverse.
const SetupCase kSetups[] = {
    {"Defaults",
     [](AAX_SIPlugSetupInfo&) {},
     {"AddPrivateData(7, 4, 0)", "AddProperty(56, 0x00000000)", "AddProperty(51, 0x00000001)",
      "AddProperty(13, 0x6E6F6E65)"},
     {"AddMIDINode(7, 3, \"Transport\", 0x0000FFFF)", "AddProperty(306, 0x00000001)",
      "AddProperty(14, 0x6E6F6E65)"}},
    {"GlobalMIDI",
     [](AAX_SIPlugSetupInfo& s) { s.mNeedsGlobalMIDI = true; },
     {"AddMIDINode(6, 2, \"GlobalMIDI\", 0x0000FFFF)"},
     {"AddPrivateData(6, 4, 0)"}},
    {"InputAndOutputMIDI",
     [](AAX_SIPlugSetupInfo& s)
     {
       s.mNeedsInputMIDI = s.mNeedsOutputMIDI = true;
       // Only the input node gets this mask; the output node keeps 0x0000FFFF.
       s.mInputMIDIChannelMask = 1;
     },
     {"AddMIDINode(4, 0, \"InputMIDI\", 0x00000001)", "AddMIDINode(5, 1, \"OutputMIDI\", 0x0000FFFF)"},
     {"AddPrivateData(4, 4, 0)", "AddPrivateData(5, 4, 0)"}},
    {"TwoAdditionalMIDINodes",
     [](AAX_SIPlugSetupInfo& s) { s.mNumAdditionalInputMIDINodes = 2; },
     {"AddMIDINode(8, 0, \"InputMIDI\", 0x0000FFFF)", "AddMIDINode(9, 0, \"InputMIDI\", 0x0000FFFF)",
      "AddPrivateData(10, 4, 0)"},
     {"AddPrivateData(8, 4, 0)"}},
    {"LatencyAndStems",
     [](AAX_SIPlugSetupInfo& s)
     {
       // 80 appears as 0x00000050 in the log, which writes property values in hexadecimal.
       s.mLatency = 80;
       s.mInputStemFormat = s.mOutputStemFormat = AAX_eStemFormat_Stereo;
       s.mCanBypass = false;
     },
     {"AddProperty(56, 0x00000050)", "AddProperty(51, 0x00010002)", "AddProperty(52, 0x00010002)",
      "AddProperty(60, 0x00000000)"},
     {}},
    {"HostGUIAndMultiMonoRefused",
     [](AAX_SIPlugSetupInfo& s)
     {
       s.mUseHostGeneratedGUI = true;
       s.mMultiMonoSupport = false;
     },
     {"AddProperty(151, 0x00000001)", "AddProperty(304, 0x00000000)"},
     {}},
};

class StaticDescribeTest : public ::testing::TestWithParam<SetupCase>
{
};

TEST_P(StaticDescribeTest, BuildsTheFieldsAndPropertiesOfTheSetup)
{
  AAX_SIPlugSetupInfo setup;
  GetParam().change(setup);
  host::RecordingCollection c;
  // The effect writes to the log of the collection, so that one log holds the calls in order.
  host::RecordingEffect effect(c.log);
  EXPECT_EQ(AAX_CIPlugParameters::StaticDescribe(&effect, setup), AAX_SUCCESS);
  const std::vector<std::string>& log = c.log.Entries();
  // Compares whole entries, so a call with a single different argument does not count.
  auto has = [&](const std::string& call) { return std::find(log.begin(), log.end(), call) != log.end(); };
  for (const std::string& call : GetParam().present) EXPECT_TRUE(has(call)) << call;
  for (const std::string& call : GetParam().absent) EXPECT_FALSE(has(call)) << call;
  // Fatal, because the next line reads the first component.
  ASSERT_EQ(effect.components.size(), 1u);
  // The count is the same for every setup in the table, since unused fields are filled and not
  // left out.
  EXPECT_EQ(effect.components[0]->fields.size(), 26u); // 0 ... 25, no side chain
}

INSTANTIATE_TEST_SUITE_P(Cases, StaticDescribeTest, ::testing::ValuesIn(kSetups),
                         [](const ::testing::TestParamInfo<SetupCase>& p) { return p.param.name; });

// Setups beyond the kit's limits, or asking for what it cannot describe, are refused before any
// host call.
TEST(StaticDescribeLimitsTest, RefusesSetupsBeyondItsLimits)
{
  // Each change breaks a single limit, so a refusal can be put down to it. The number of
  // additional MIDI nodes is tried at both ends: one above the maximum, and -1.
  const std::function<void(AAX_SIPlugSetupInfo&)> changes[] = {
      [](AAX_SIPlugSetupInfo& s) { s.mNumAdditionalInputMIDINodes = kMaxAdditionalMIDINodes + 1; },
      [](AAX_SIPlugSetupInfo& s) { s.mNumAdditionalInputMIDINodes = -1; },
      [](AAX_SIPlugSetupInfo& s) { s.mNumAuxOutputStems = kMaxAuxOutputStems + 1; },
      [](AAX_SIPlugSetupInfo& s) { s.mHybridInputStemFormat = AAX_eStemFormat_Mono; },
      [](AAX_SIPlugSetupInfo& s) { s.mHybridOutputStemFormat = AAX_eStemFormat_Mono; },
      [](AAX_SIPlugSetupInfo& s) { s.mNumMeters = 1; },
      [](AAX_SIPlugSetupInfo& s) { s.mWantsSideChain = true; },
  };
  for (size_t i = 0; i < std::size(changes); ++i)
  {
    AAX_SIPlugSetupInfo setup;
    changes[i](setup);
    // A new log for each setup; entries from an earlier one would spoil the check that it is
    // empty.
    host::RecordingCollection c;
    host::RecordingEffect effect(c.log);
    // The refusal is a returned code, not an exception, unlike a host call that fails midway.
    EXPECT_EQ(AAX_CIPlugParameters::StaticDescribe(&effect, setup), AAX_ERROR_UNIMPLEMENTED) << i;
    EXPECT_TRUE(c.log.Entries().empty()) << i;
  }
}

TEST(StaticDescribeLimitsTest, FailingHostCallThrowsItsCode)
{
  for (const char* operation : {"NewComponentDescriptor", "AddClock", "NewPropertyMap", "AddProperty",
                                "AddProcessProc_Native", "AddComponent"})
  {
    host::RecordingCollection c;
    host::RecordingEffect effect(c.log);
    // The calls starting with "New" return an object and no result code, so their failure can only
    // show as a null object. The others must pass their own code through unchanged.
    const AAX_Result code = std::string(operation).rfind("New", 0) == 0 ? AAX_ERROR_NULL_OBJECT : -20100;
    c.log.FailOn(operation, 1, code);
    try
    {
      AAX_CIPlugParameters::StaticDescribe(&effect, AAX_SIPlugSetupInfo{});
      // Not fatal, so the remaining operations are still tried.
      ADD_FAILURE() << operation << " did not throw";
    }
    catch (const AAX_CheckedResult::Exception& e)
    {
      EXPECT_EQ(e.Result(), code) << operation;
    }
    // The component must not be in the effect after a failure at any of these steps, AddComponent
    // itself included.
    EXPECT_TRUE(effect.components.empty()) << operation;
  }
}

} // namespace
