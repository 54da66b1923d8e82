// The plug-in's description for the host: one effect with a component per channel
// configuration and the two creation procedures.
#include "AAX_CEffectGUI_IPLUG.h"
#include "AAX_CHostServices.h"
#include "AAX_Exports.h"
#include "AAX_ICollection.h"
#include "AAX_IEffectDescriptor.h"
#include "AAX_SIPlugSetupInfo.h"
#include "AAX_StemFormats.h"
#include "plugin/Quillmere.h"

#include <string>
#include <vector>

namespace
{
// The same identity as the plug-in's configuration.
constexpr const char* kPluginName = Quillmere::kPluginName;
constexpr const char* kChannelIOStr = Quillmere::kChannelIOStr;
constexpr const char* kManufacturerName = Quillmere::kMfrName;
constexpr uint32_t kPackageVersion = static_cast<uint32_t>(Quillmere::kVersion);
constexpr const char* kMidiNodeName = "Quillmere Midi";
// Native and AudioSuite IDs of configurations 0 (mono) and 1 (stereo).
constexpr uint32_t kNativeIDs[] = {0x49454631, 0x49454632};     // 'IEF1', 'IEF2'
constexpr uint32_t kAudioSuiteIDs[] = {0x49454131, 0x49454132}; // 'IEA1', 'IEA2'

// The host sees the reports under these lines of the description.
constexpr int kConfigurationReportLine = 236;
constexpr int kFinalReportLine = 251;
constexpr const char* kReportText = "err == AAX_SUCCESS";
constexpr int kReportFlags = AAX_AssertFlags_Log;

void ReportIfFailed(AAX_Result err, int line)
{
  if (err != AAX_SUCCESS) AAX_CHostServices::HandleAssertFailure(__FILE__, line, kReportText, kReportFlags);
}
} // namespace

AAX_Result GetEffectDescriptions(AAX_ICollection* collection)
{
  AAX_IEffectDescriptor* descriptor = collection ? collection->NewDescriptor() : nullptr;
  if (!descriptor) return AAX_ERROR_NULL_OBJECT;

  AAX_Result err = AAX_SUCCESS;
  // One effect name per line of the plug-in name, up to an empty line or the last line.
  const std::string name = kPluginName;
  for (size_t start = 0;;)
  {
    const size_t feed = name.find('\n', start);
    const std::string piece =
        name.substr(start, feed == std::string::npos ? std::string::npos : feed - start);
    if (piece.empty()) break;
    err |= descriptor->AddName(piece.c_str());
    collection->AddPackageName(piece.c_str());
    if (feed == std::string::npos) break;
    start = feed + 1;
  }

  err |= descriptor->AddCategory(AAX_PlugInCategory_EQ);

  std::vector<iplug::IOConfig> configs;
  int maxInChans = 0, maxOutChans = 0, maxInBuses = 0, maxOutBuses = 0;
  iplug::IPlugProcessor::ParseChannelIOStr(kChannelIOStr, configs, maxInChans, maxOutChans, maxInBuses,
                                           maxOutBuses);

  for (size_t i = 0; i < configs.size() && i < std::size(kNativeIDs); ++i)
  {
    const iplug::IOConfig& config = configs[i];
    AAX_SIPlugSetupInfo setup;
    setup.mInputStemFormat = AAX_StemFormatForChannels(config.NChansOnBusSAFE(iplug::kInput, 0));
    setup.mOutputStemFormat = AAX_StemFormatForChannels(config.NChansOnBusSAFE(iplug::kOutput, 0));
    setup.mNumAuxOutputStems = config.NBuses(iplug::kOutput) - 1;
    setup.mManufacturerID = static_cast<uint32_t>(Quillmere::kMfrID);
    setup.mProductID = static_cast<uint32_t>(Quillmere::kUniqueID);
    setup.mPluginID = kNativeIDs[i];
    setup.mAudioSuiteID = kAudioSuiteIDs[i];
    setup.mCanBypass = true;
    setup.mNeedsInputMIDI = false;
    setup.mInputMIDINodeName = kMidiNodeName;
    setup.mInputMIDIChannelMask = 1;
    setup.mNeedsOutputMIDI = false;
    setup.mOutputMIDINodeName = kMidiNodeName;
    setup.mOutputMIDIChannelMask = 1;
    setup.mNeedsTransport = true;
    setup.mLatency = 0;

    // A failing host call inside throws and ends the whole description here.
    err |= AAX_CIPlugParameters::StaticDescribe(descriptor, setup);
    ReportIfFailed(err, kConfigurationReportLine);
  }

  // Both are made, effect first, whatever the first returns.
  err |= descriptor->AddProcPtr(reinterpret_cast<void*>(&iplug::IPlugAAX::Create),
                                AAX_ProcPtrID_CreateEffectParameters);
  err |= descriptor->AddProcPtr(reinterpret_cast<void*>(&AAX_CEffectGUI_IPLUG::Create),
                                AAX_ProcPtrID_CreateEffectGUI);

  if (err != AAX_SUCCESS)
    ReportIfFailed(err, kFinalReportLine);
  else
  {
    err = collection->AddEffect(QUILLMERE_BUNDLE_ID, descriptor);
    ReportIfFailed(err, kFinalReportLine);
  }

  collection->SetManufacturerName(kManufacturerName);
  collection->SetPackageVersion(kPackageVersion);
  return err;
}
