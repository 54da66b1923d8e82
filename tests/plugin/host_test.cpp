// The plug-in as a host drives it: creation, initialisation, identifiers, editor gestures, the
// editor queue and its timer, the host's view container and the last release.
#include "HostDouble.h"

#include "RunLoop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Snapshot of the plain values of parameters 0 to 44, taken before and after calls that must leave
// the parameters alone. The vectors are compared exactly, so a change in a single value fails the
// test.
std::vector<double> Values(const Quillmere& q)
{
  std::vector<double> v;
  for (int i = 0; i < 45; ++i) v.push_back(q.GetParam(i)->Value());
  return v;
}
} // namespace

// Only Create() runs here, not Initialize(), so everything read below comes from construction and
// nothing has been asked of the host double yet.
TEST(Host, CreatedObjectCarriesTheConfiguration)
{
  HostDouble host;
  ASSERT_TRUE(host.Create());
  const Quillmere& q = host.Plug();
  EXPECT_STREQ(q.GetPluginName(), "Quillmere");
  EXPECT_STREQ(q.GetProductName(), "Quillmere");
  EXPECT_STREQ(q.GetMfrName(), "Marrowick");
  EXPECT_STREQ(q.GetBundleID(), QUILLMERE_BUNDLE_ID);
  // The version packed one byte per part: 1 * 65536 + 1 * 256 + 0 = 65792, the same 1.1.0 that the
  // text form below gives.
  EXPECT_EQ(q.GetPluginVersion(), 65792);
  iplug::WDL_String version;
  q.GetPluginVersionStr(version);
  EXPECT_STREQ(version.Get(), "v1.1.0");
  EXPECT_EQ(q.GetUniqueID(), 0x514C4D31);
  EXPECT_EQ(q.GetMfrID(), 0x4D72776B);
  EXPECT_EQ(q.GetPluginType(), iplug::kEffect);
  EXPECT_FALSE(q.DoesMIDIIn() || q.DoesMIDIOut() || q.DoesMPE());
  EXPECT_TRUE(q.DoesStateChunks());
  EXPECT_TRUE(q.HasUI());
  EXPECT_EQ(q.NParams(), 45);
  EXPECT_EQ(q.NPresets(), 1);
  EXPECT_FALSE(q.PresetIsInitialized(0));
  EXPECT_EQ(q.GetDefaultEditorWidth(), 507);
  EXPECT_EQ(q.GetDefaultEditorHeight(), 540);
  // The limits are half and twice the default size, in whole numbers: 507 / 2 gives 253 and 507 *
  // 2 gives 1014, while 540 gives 270 and 1080.
  EXPECT_EQ(q.GetMinWidth(), 253);
  EXPECT_EQ(q.GetMaxWidth(), 1014);
  EXPECT_EQ(q.GetMinHeight(), 270);
  EXPECT_EQ(q.GetMaxHeight(), 1080);
  EXPECT_FALSE(q.GetHostResize());
  EXPECT_TRUE(q.HasMakeGraphicsFunc());
  EXPECT_TRUE(q.HasLayoutFunc());
  EXPECT_EQ(q.RememberedWidth(), 0);
  EXPECT_EQ(q.RememberedHeight(), 0);
  EXPECT_EQ(q.RememberedScale(), 0.0f);

  // The processor before the host initialises it.
  EXPECT_EQ(q.GetSampleRate(), 48000.0);
  EXPECT_EQ(q.GetLatency(), 0);
  EXPECT_EQ(q.GetBlockSize(), 512);
  ASSERT_EQ(q.NIOConfigs(), 2);
  // Configuration 0 is one channel in and out, configuration 1 is two, hence i + 1.
  for (int i = 0; i < 2; ++i)
  {
    const iplug::IOConfig& io = q.GetIOConfigs()[static_cast<size_t>(i)];
    EXPECT_EQ(io.NBuses(iplug::kInput), 1);
    EXPECT_EQ(io.NBuses(iplug::kOutput), 1);
    EXPECT_EQ(io.NChansOnBusSAFE(iplug::kInput, 0), i + 1);
    EXPECT_EQ(io.NChansOnBusSAFE(iplug::kOutput, 0), i + 1);
  }
  // Two channels count as connected until an initialisation reads the stem formats; the mono host
  // in the next test brings this down to 1.
  EXPECT_EQ(q.NChannelsConnected(iplug::kInput), 2);
  EXPECT_EQ(q.NChannelsConnected(iplug::kOutput), 2);
  EXPECT_TRUE(q.ParamTimerRunning());
}

TEST(Host, InitialisationTakesRateAndStemsAndRegistersOnce)
{
  // Both arguments differ from what construction sets (48000 and two channels), so the checks pass
  // only if the values were really taken from the controller.
  HostDouble host(44100.0, 1);
  ASSERT_TRUE(host.CreateAndInitialize());
  EXPECT_EQ(host.Plug().GetSampleRate(), 44100.0);
  EXPECT_EQ(host.Plug().NChannelsConnected(iplug::kInput), 1);
  EXPECT_EQ(host.Plug().NChannelsConnected(iplug::kOutput), 1);

  // A rate that is not finite and positive keeps the previous one.
  for (double bad : {kNaN, 0.0, -48000.0, std::numeric_limits<double>::infinity()})
  {
    // Changes the rate the double reports and initialises the same object again, which must
    // succeed even though the rate is unusable.
    host.mSampleRate = bad;
    EXPECT_EQ(host.Initialize(), AAX_SUCCESS);
    EXPECT_EQ(host.Plug().GetSampleRate(), 44100.0);
  }
  host.mSampleRate = 96000.0;
  EXPECT_EQ(host.Initialize(), AAX_SUCCESS);
  EXPECT_EQ(host.Plug().GetSampleRate(), 96000.0);
  int32_t n = 0;
  host.Effect()->GetNumberOfParameters(&n);
  // The 45 parameters plus the master bypass. The object has been initialised six times by now, so
  // registering on each pass would give a larger count.
  EXPECT_EQ(n, 46);

  // With no earlier good rate to keep, the one set at construction stays.
  HostDouble fresh(kNaN);
  ASSERT_TRUE(fresh.CreateAndInitialize());
  EXPECT_EQ(fresh.Plug().GetSampleRate(), 48000.0);
}

TEST(Host, OnlyExactIdentifiersReachAParameter)
{
  HostDouble host;
  ASSERT_TRUE(host.CreateAndInitialize());
  const auto before = Values(host.Plug());
  // An identifier is the parameter index plus one in plain decimal. "01", "045" and "+1" would
  // pass a lenient number parser, and the run of nines overflows 64 bits, so the text itself has
  // to match. "0" and "46" lie just outside the range.
  for (const char* id : {"0", "46", "01", "045", " 1", "1 ", "+1", "-1", "1a", "", "4 5", "45.0", "1e1",
                         "99999999999999999999", "masterbypass"})
  {
    EXPECT_EQ(host.Effect()->SetParameterNormalizedValue(id, 0.3), AAX_ERROR_INVALID_PARAMETER_ID) << id;
    EXPECT_EQ(host.Plug().UpdateParameterNormalizedValue(id, 0.3), AAX_ERROR_INVALID_PARAMETER_ID) << id;
  }
  EXPECT_EQ(host.Plug().UpdateParameterNormalizedValue(nullptr, 0.3), AAX_ERROR_INVALID_PARAMETER_ID);
  EXPECT_EQ(Values(host.Plug()), before);

  // The two ends of the range: "1" is index 0, whose full scale is 12 dB, and "45" is index 44.
  EXPECT_EQ(host.SetParam("1", 1.0), AAX_SUCCESS);
  EXPECT_EQ(host.SetParam("45", 1.0), AAX_SUCCESS);
  EXPECT_EQ(host.Plug().GetParam(0)->Value(), 12.0);
  EXPECT_EQ(host.Plug().GetParam(44)->Value(), 1.0);
  EXPECT_EQ(host.HostValue("1"), 1.0);
}

TEST(Host, NotANumberIsRefusedOnEveryPath)
{
  HostDouble host;
  ASSERT_TRUE(host.CreateAndInitialize());
  Quillmere& q = host.Plug();
  // Starts the mix away from its default of 1.0, so both an accepted NaN and a fall back to the
  // default would show in the checks below.
  ASSERT_EQ(host.SetParam("23", 0.5), AAX_SUCCESS);
  EXPECT_EQ(host.SetParam("23", kNaN), AAX_ERROR_INVALID_ARGUMENT);
  EXPECT_EQ(q.UpdateParameterNormalizedValue("23", kNaN), AAX_ERROR_INVALID_ARGUMENT);
  EXPECT_EQ(q.UpdateParameterNormalizedValue(iplug::IPlugAAX::kMasterBypassID, kNaN),
            AAX_ERROR_INVALID_ARGUMENT);
  // Empties the record so that the final check covers the editor's call alone: a refused value
  // must not reach the host as a request either.
  host.mRequests.clear();
  q.SendParameterValueFromUI(22, kNaN);
  EXPECT_EQ(q.GetParam(22)->Value(), 50.0);
  EXPECT_EQ(q.mix, 0.5);
  EXPECT_EQ(host.HostValue("23"), 0.5);
  EXPECT_TRUE(host.mRequests.empty());
}

TEST(Host, MasterBypassIsTheHostsOwnParameter)
{
  HostDouble host;
  ASSERT_TRUE(host.CreateAndInitialize());
  const AAX_ParameterDescription* d = host.Effect()->GetParameterDescription(0);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->identifier, iplug::IPlugAAX::kMasterBypassID);
  EXPECT_FALSE(d->continuous);
  const auto before = Values(host.Plug());
  // Half scale already counts as on. The values alternate between on and off, so each step has to
  // change the state to pass.
  for (const auto& [value, on] : {std::pair{0.5, true}, {0.49, false}, {1.0, true}, {0.0, false}})
  {
    EXPECT_EQ(host.SetParam(iplug::IPlugAAX::kMasterBypassID, value), AAX_SUCCESS);
    EXPECT_EQ(host.Plug().GetHostBypass(), on);
  }
  EXPECT_EQ(Values(host.Plug()), before);
}

// An editor gesture: touch, a value request per change (the host answers by setting the value
// back), release; the hook runs at once and again for the host's answer.
TEST(Host, EditorGestureInformsTheHost)
{
  HostDouble host;
  ASSERT_TRUE(host.CreateAndInitialize());
  Quillmere& q = host.Plug();
  q.BeginInformHostOfParamChangeFromUI(22);
  q.SendParameterValueFromUI(22, 0.25);
  q.SendParameterValueFromUI(22, 0.5);
  q.EndInformHostOfParamChangeFromUI(22);

  using R = HostDouble::Request;
  // One touch, two values, one release. The double answers each value request by setting the
  // parameter, and that answer must not post a further request, or the count would exceed four.
  ASSERT_EQ(host.mRequests.size(), 4u);
  EXPECT_EQ(host.mRequests[0].kind, R::kTouch);
  EXPECT_EQ(host.mRequests[1].kind, R::kSetValue);
  EXPECT_EQ(host.mRequests[1].value, 0.25);
  EXPECT_EQ(host.mRequests[2].value, 0.5);
  EXPECT_EQ(host.mRequests[3].kind, R::kRelease);
  for (const auto& r : host.mRequests) EXPECT_EQ(r.id, "23");
  EXPECT_EQ(q.GetParam(22)->Value(), 50.0);
  EXPECT_EQ(q.mix, 0.5);
  EXPECT_EQ(host.HostValue("23"), 0.5);

  // Without the host's answer the value still changes at once.
  host.mAnswerValueRequests = false;
  // The plug-in side switches at once, its dry delay going from 16 to 80, while the host's own
  // value stays at 0 because no answer came.
  q.SendParameterValueFromUI(44, 1.0);
  EXPECT_EQ(q.dryDelayLength, 80);
  EXPECT_EQ(host.HostValue("45"), 0.0);
}

TEST(Host, QueueHoldsFiveHundredTwelveChangesAndTheTimerDrainsIt)
{
  HostDouble host;
  ASSERT_TRUE(host.CreateAndInitialize());
  Quillmere& q = host.Plug();
  iplug::RunLoop::Main().Advance(20.0); // empty whatever is pending
  ASSERT_EQ(q.NPendingParamChanges(), 0);
  // Sends 88 more changes than the queue holds; a full queue must not make the host's call fail.
  for (int i = 0; i < 600; ++i) ASSERT_EQ(host.SetParam(i % 45, (i % 7) / 7.0), AAX_SUCCESS);
  EXPECT_EQ(q.NPendingParamChanges(), 512);
  iplug::RunLoop::Main().Advance(19.0);
  // The two steps add up to the same 20.0 that emptied the queue at the start.
  iplug::RunLoop::Main().Advance(1.0);
  EXPECT_EQ(q.NPendingParamChanges(), 0);
}

namespace
{
// Stands in for the host's view: keeps the last press it was offered and returns whatever answer
// the test has set.
class ViewContainer : public AAX_IViewContainer
{
public:
  AAX_Result HandleParameterMouseDown(const char* paramID, uint32_t modifiers) override
  {
    lastID = paramID;
    lastModifiers = modifiers;
    return answer;
  }
  AAX_Result answer = AAX_SUCCESS;
  std::string lastID;
  uint32_t lastModifiers = 0;
};
} // namespace

TEST(Host, PressesAreOfferedToTheHostsViewUnderTheIdentifier)
{
  HostDouble host;
  ASSERT_TRUE(host.CreateAndInitialize());
  Quillmere& q = host.Plug();
  EXPECT_FALSE(q.OfferParamMouseDownToHost(3, 0)); // no view container yet
  ViewContainer view;
  q.SetViewContainer(&view);
  EXPECT_TRUE(q.OfferParamMouseDownToHost(3, 5));
  EXPECT_EQ(view.lastID, "4");
  EXPECT_EQ(view.lastModifiers, 5u);
  // Any answer other than success would leave the press to the editor, but the view was still
  // asked, as the recorded "45" shows.
  view.answer = AAX_ERROR_UNIMPLEMENTED;
  EXPECT_FALSE(q.OfferParamMouseDownToHost(44, 0));
  EXPECT_EQ(view.lastID, "45");
  // Cleared so that a call for index 45 or -1, one step outside either end, would leave a trace if
  // it reached the view.
  view.lastID.clear();
  EXPECT_FALSE(q.OfferParamMouseDownToHost(45, 0));
  EXPECT_FALSE(q.OfferParamMouseDownToHost(-1, 0));
  EXPECT_TRUE(view.lastID.empty());
  // The plug-in holds a pointer to the view, which is declared after the host and so destroyed
  // before it; the pointer is taken back first.
  q.SetViewContainer(nullptr);
}

TEST(Host, LastReleaseDestroysTheObjectAndStopsItsTimer)
{
  // Counts are compared with their values at the start, so instances or timers that already exist
  // do not matter.
  const int32_t live = AAX_CEffectParameters::LiveInstanceCount();
  const int timers = iplug::RunLoop::Main().NTimers();
  AAX_CEffectParameters* effect = iplug::IPlugAAX::Create();
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(AAX_CEffectParameters::LiveInstanceCount(), live + 1);
  EXPECT_EQ(iplug::RunLoop::Main().NTimers(), timers + 1);
  // Creation hands over one reference. AddRef and Release return the new count, so it runs 2, 1,
  // 0, and the object must survive the first release. After the second, the pointer is no longer
  // valid.
  EXPECT_EQ(effect->AddRef(), 2u);
  EXPECT_EQ(effect->Release(), 1u);
  EXPECT_EQ(AAX_CEffectParameters::LiveInstanceCount(), live + 1);
  EXPECT_EQ(effect->Release(), 0u);
  EXPECT_EQ(AAX_CEffectParameters::LiveInstanceCount(), live);
  EXPECT_EQ(iplug::RunLoop::Main().NTimers(), timers);
}

// What the host shows: double parameters with two decimals, switches as whole numbers, each with
// its label.
TEST(Host, ValueTextsAsTheHostShowsThem)
{
  HostDouble host;
  ASSERT_TRUE(host.CreateAndInitialize());
  // Gains run from -12 to 12 dB, so 0.75 gives 6.00. At 0.49999 the gain is about -0.00024 dB,
  // which must read "0.00" without a minus sign. Switches show 1 from half scale, so 0.5 is "1"
  // and 0.2 is "0".
  const struct
  {
    const char* id;
    double normalized;
    const char* text;
  } cases[] = {{"1", 0.5, "0.00 dB"},    {"1", 0.75, "6.00 dB"},  {"1", 0.49999, "0.00 dB"},
               {"23", 0.333, "33.30 %"}, {"23", 1.0, "100.00 %"}, {"34", 0.5, "1"},
               {"45", 0.2, "0"},         {"21", 0.0, "-12.00 dB"}};
  for (const auto& c : cases)
  {
    std::string text;
    // The text is made from the value passed in, not from the parameter's current one; nothing is
    // set in this test.
    EXPECT_EQ(host.Effect()->GetParameterValueString(c.id, c.normalized, &text), AAX_SUCCESS);
    EXPECT_EQ(text, c.text) << c.id << " " << c.normalized;
  }
  std::string text;
  EXPECT_EQ(host.Effect()->GetParameterValueString("46", 0.5, &text), AAX_ERROR_INVALID_PARAMETER_ID);
}
