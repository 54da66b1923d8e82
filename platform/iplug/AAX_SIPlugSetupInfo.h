/*
 * Pure data, with no code that checks or uses the fields here. A component description starts from
 * these defaults and overwrites the fields in which it differs. Left alone, they describe a
 * mono-in, mono-out effect with no MIDI, transport, meters or auxiliary outputs. Most optional
 * features pair a switch or count with the names, masks or arrays that go with it.
 */
#pragma once
// The kit's setup record for one component: what AAX_CIPlugParameters::StaticDescribe turns into
// host calls. The member initialisers are the values each configuration starts from.
#include "AAX_StemFormats.h"
#include <cstdint>

// Equals the length of mAdditionalInputMIDINodes in the render record (fields 8 to 22), so the two
// must change together.
inline constexpr int kMaxAdditionalMIDINodes = 15;
// Sizes both auxiliary arrays. The format initialiser below lists 32 entries by hand; any entry
// beyond those would start at zero, not at the listed mono format.
inline constexpr int kMaxAuxOutputStems = 32;
inline constexpr uint32_t kAAXNoID = 0x6E6F6E65u; // 'none'

struct AAX_SIPlugSetupInfo
{
  bool mNeedsGlobalMIDI = false;
  const char* mGlobalMIDINodeName = "GlobalMIDI";
  uint32_t mGlobalMIDIEventMask = 0xFFFF;

  bool mNeedsInputMIDI = false;
  const char* mInputMIDINodeName = "InputMIDI";
  // The low sixteen bits are set, one for each MIDI channel.
  uint32_t mInputMIDIChannelMask = 0xFFFF;
  int mNumAdditionalInputMIDINodes = 0;

  bool mNeedsOutputMIDI = false;
  const char* mOutputMIDINodeName = "OutputMIDI";
  uint32_t mOutputMIDIChannelMask = 0xFFFF;

  bool mNeedsTransport = false;
  const char* mTransportMIDINodeName = "Transport";

  int mNumMeters = 0;
  // Borrowed, not copied: the array must outlive every use of this record.
  const uint32_t* mMeterIDs = nullptr;

  int mNumAuxOutputStems = 0;
  const char* mAuxOutputStemNames[kMaxAuxOutputStems] = {};
  AAX_EStemFormat mAuxOutputStemFormats[kMaxAuxOutputStems] = {
      AAX_eStemFormat_Mono, AAX_eStemFormat_Mono, AAX_eStemFormat_Mono, AAX_eStemFormat_Mono,
      AAX_eStemFormat_Mono, AAX_eStemFormat_Mono, AAX_eStemFormat_Mono, AAX_eStemFormat_Mono,
      AAX_eStemFormat_Mono, AAX_eStemFormat_Mono, AAX_eStemFormat_Mono, AAX_eStemFormat_Mono,
      AAX_eStemFormat_Mono, AAX_eStemFormat_Mono, AAX_eStemFormat_Mono, AAX_eStemFormat_Mono,
      AAX_eStemFormat_Mono, AAX_eStemFormat_Mono, AAX_eStemFormat_Mono, AAX_eStemFormat_Mono,
      AAX_eStemFormat_Mono, AAX_eStemFormat_Mono, AAX_eStemFormat_Mono, AAX_eStemFormat_Mono,
      AAX_eStemFormat_Mono, AAX_eStemFormat_Mono, AAX_eStemFormat_Mono, AAX_eStemFormat_Mono,
      AAX_eStemFormat_Mono, AAX_eStemFormat_Mono, AAX_eStemFormat_Mono, AAX_eStemFormat_Mono};

  AAX_EStemFormat mHybridInputStemFormat = AAX_eStemFormat_None;
  AAX_EStemFormat mHybridOutputStemFormat = AAX_eStemFormat_None;

  AAX_EStemFormat mInputStemFormat = AAX_eStemFormat_Mono;
  AAX_EStemFormat mOutputStemFormat = AAX_eStemFormat_Mono;

  bool mUseHostGeneratedGUI = false;
  bool mCanBypass = true;
  bool mWantsSideChain = false;

  uint32_t mManufacturerID = kAAXNoID;
  uint32_t mProductID = kAAXNoID;
  uint32_t mPluginID = kAAXNoID;
  uint32_t mAudioSuiteID = kAAXNoID;

  bool mMultiMonoSupport = true;
  int mLatency = 0;
};
