// The kit's component description and its native render entry.
#include "AAX_CIPlugParameters.h"
#include "AAX_CheckedResult.h"
#include "AAX_IComponentDescriptor.h"
#include "AAX_IEffectDescriptor.h"
#include "AAX_IPropertyMap.h"
#include "AAX_SIPlugRenderInfo.h"
#include "AAX_SIPlugSetupInfo.h"
#include <cstddef>

namespace
{
// The host lays a render record out as one pointer per field, in field order.
static_assert(offsetof(AAX_SIPlugRenderInfo, mAudioInputs) == 0 * sizeof(void*));
static_assert(offsetof(AAX_SIPlugRenderInfo, mTransportNode) == 7 * sizeof(void*));
static_assert(offsetof(AAX_SIPlugRenderInfo, mPluginParameters) == 23 * sizeof(void*));
static_assert(offsetof(AAX_SIPlugRenderInfo, mCurrentStateNum) == 25 * sizeof(void*));
// Fields 0 to 25 are described below, while the record has 27 slots: one more follows the state
// number.
static_assert(sizeof(AAX_SIPlugRenderInfo) == 27 * sizeof(void*));

// Each value is the slot of the same field in AAX_SIPlugRenderInfo, so renumbering one here
// without moving it in the record would make the host fill the wrong pointer. The additional MIDI
// nodes take the 15 slots between the transport and the plug-in parameters.
enum EField : AAX_CFieldIndex
{
  kFieldAudioIn = 0,
  kFieldAudioOut = 1,
  kFieldBufferLength = 2,
  kFieldClock = 3,
  kFieldInputMIDI = 4,
  kFieldOutputMIDI = 5,
  kFieldGlobalMIDI = 6,
  kFieldTransport = 7,
  kFieldAdditionalMIDI = 8, // 8 ... 22
  kFieldPluginParameters = 23,
  kFieldMeters = 24,
  kFieldStateNum = 25,
};

// Keeps an unused field's slot so the field numbers stay those of the render record.
constexpr int32_t kPlaceholderBytes = 4;

// Counts must lie between 0 and their maximum, and a hybrid format must be given for both input
// and output or for neither.
bool SetupWithinLimits(const AAX_SIPlugSetupInfo& setup)
{
  const bool hybridIn = setup.mHybridInputStemFormat != AAX_eStemFormat_None;
  const bool hybridOut = setup.mHybridOutputStemFormat != AAX_eStemFormat_None;
  return setup.mNumAdditionalInputMIDINodes >= 0 &&
         setup.mNumAdditionalInputMIDINodes <= kMaxAdditionalMIDINodes && setup.mNumAuxOutputStems >= 0 &&
         setup.mNumAuxOutputStems <= kMaxAuxOutputStems && hybridIn == hybridOut;
}

// Features this kit has no host calls for: meters, side chain, auxiliary outputs, hybrid processing.
bool SetupDescribable(const AAX_SIPlugSetupInfo& setup)
{
  return setup.mNumMeters == 0 && !setup.mWantsSideChain && setup.mNumAuxOutputStems == 0 &&
         setup.mHybridInputStemFormat == AAX_eStemFormat_None;
}

void MIDIOrPlaceholder(AAX_IComponentDescriptor& component, AAX_CFieldIndex field, bool wanted,
                       AAX_EMIDINodeType type, const char* name, uint32_t mask)
{
  // Assigning an error code to AAX_CheckedResult throws, so a field that the host refuses ends the
  // description at once.
  AAX_CheckedResult result;
  if (wanted)
    result = component.AddMIDINode(field, type, name, mask);
  else
    result = component.AddPrivateData(field, kPlaceholderBytes, 0);
}
} // namespace

int AAX_CIPlugParameters::StaticDescribe(AAX_IEffectDescriptor* descriptor, const AAX_SIPlugSetupInfo& setup)
{
  // An unsupported setup is refused by return value before the descriptor is looked at; failures
  // after this point leave as exceptions.
  if (!SetupWithinLimits(setup) || !SetupDescribable(setup)) return AAX_ERROR_UNIMPLEMENTED;
  if (!descriptor) throw AAX_CheckedResult::Exception(AAX_ERROR_NULL_OBJECT);

  AAX_IComponentDescriptor* component = descriptor->NewComponentDescriptor();
  if (!component) throw AAX_CheckedResult::Exception(AAX_ERROR_NULL_OBJECT);

  AAX_CheckedResult result;
  MIDIOrPlaceholder(*component, kFieldGlobalMIDI, setup.mNeedsGlobalMIDI, AAX_MIDINode_Global,
                    setup.mGlobalMIDINodeName, setup.mGlobalMIDIEventMask);
  MIDIOrPlaceholder(*component, kFieldInputMIDI, setup.mNeedsInputMIDI, AAX_MIDINode_Input,
                    setup.mInputMIDINodeName, setup.mInputMIDIChannelMask);
  MIDIOrPlaceholder(*component, kFieldOutputMIDI, setup.mNeedsOutputMIDI, AAX_MIDINode_Output,
                    setup.mOutputMIDINodeName, setup.mOutputMIDIChannelMask);
  MIDIOrPlaceholder(*component, kFieldTransport, setup.mNeedsTransport, AAX_MIDINode_Transport,
                    setup.mTransportMIDINodeName, 0xFFFF);
  // Runs over all the slots, not just the wanted ones: with two additional nodes, fields 8 and 9
  // become MIDI inputs and 10 to 22 placeholders. The additional nodes share the main input's name
  // and channel mask.
  for (int i = 0; i < kMaxAdditionalMIDINodes; ++i)
    MIDIOrPlaceholder(*component, kFieldAdditionalMIDI + i, i < setup.mNumAdditionalInputMIDINodes,
                      AAX_MIDINode_Input, setup.mInputMIDINodeName, setup.mInputMIDIChannelMask);

  result = component->AddAudioIn(kFieldAudioIn);
  result = component->AddAudioOut(kFieldAudioOut);
  result = component->AddAudioBufferLength(kFieldBufferLength);
  result = component->AddClock(kFieldClock);
  // Always a placeholder, since SetupDescribable lets through only setups without meters.
  result = component->AddPrivateData(kFieldMeters, kPlaceholderBytes, 0);
  // The private block has room for one pointer to the parameters object. StaticRenderAudio reads
  // it back to find the instance to render.
  result = component->AddPrivateData(kFieldPluginParameters, sizeof(AAX_CIPlugParameters*), 0);
  result = component->AddDataInPort(kFieldStateNum, sizeof(int64_t), AAX_DataInPort_Buffered);

  AAX_IPropertyMap* properties = descriptor->NewPropertyMap();
  if (!properties) throw AAX_CheckedResult::Exception(AAX_ERROR_NULL_OBJECT);
  result = properties->AddProperty(AAX_Property_Latency, static_cast<AAX_CPropertyValue>(setup.mLatency));
  result = properties->AddProperty(AAX_Property_InputStemFormat, setup.mInputStemFormat);
  result = properties->AddProperty(AAX_Property_OutputStemFormat, setup.mOutputStemFormat);
  result = properties->AddProperty(AAX_Property_CanBypass, setup.mCanBypass ? 1 : 0);
  if (setup.mUseHostGeneratedGUI) result = properties->AddProperty(AAX_Property_HostGeneratedGUI, 1);
  result = properties->AddProperty(AAX_Property_Reserved300, 1);
  if (setup.mNeedsTransport) result = properties->AddProperty(AAX_Property_UsesTransport, 1);
  result = properties->AddProperty(AAX_Property_ManufacturerID, setup.mManufacturerID);
  result = properties->AddProperty(AAX_Property_ProductID, setup.mProductID);
  result = properties->AddProperty(AAX_Property_NativeID, setup.mPluginID);
  // Without an AudioSuite ID the property is left out entirely instead of being set to kAAXNoID.
  if (setup.mAudioSuiteID != kAAXNoID)
    result = properties->AddProperty(AAX_Property_AudioSuiteID, setup.mAudioSuiteID);
  // Written only to turn multi-mono off; when it is supported, the host's default applies.
  if (!setup.mMultiMonoSupport) result = properties->AddProperty(AAX_Property_MultiMonoSupport, 0);

  // The property map is filled before this call, which ties it to the render procedure, and the
  // component is complete before it is added to the descriptor.
  result = component->AddProcessProc_Native(&AAX_CIPlugParameters::StaticRenderAudio, properties, nullptr,
                                            nullptr, nullptr);
  result = descriptor->AddComponent(component);
  return AAX_SUCCESS;
}

void AAX_CIPlugParameters::StaticRenderAudio(AAX_SIPlugRenderInfo* const inInstancesBegin[],
                                             const void* inInstancesEnd)
{
  // inInstancesEnd points just past the last entry of the pointer array, so equal begin and end
  // render nothing.
  for (AAX_SIPlugRenderInfo* const* instance = inInstancesBegin; instance < inInstancesEnd; ++instance)
  {
    AAX_SIPlugRenderInfo* info = *instance;
    // mPluginParameters is the address of the private block and the block holds the object's
    // pointer, hence the two dereferences. An instance lacking either is skipped and the rest
    // still render.
    if (info && info->mPluginParameters && *info->mPluginParameters)
      (*info->mPluginParameters)->RenderAudio(info);
  }
}
