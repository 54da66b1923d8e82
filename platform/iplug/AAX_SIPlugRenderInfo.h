#pragma once
// The render record a component declares field by field; the host fills one per render call.
// Field numbers in the comments are the ones the component description uses.
#include <cstdint>

class AAX_CIPlugParameters;

struct AAX_SIPlugRenderInfo
{
  float** mAudioInputs = nullptr;                     // 0
  float** mAudioOutputs = nullptr;                    // 1
  int32_t* mNumSamples = nullptr;                     // 2
  int64_t* mClock = nullptr;                          // 3
  void* mInputNode = nullptr;                         // 4 (placeholder here)
  void* mOutputNode = nullptr;                        // 5 (placeholder here)
  void* mGlobalNode = nullptr;                        // 6 (placeholder here)
  void* mTransportNode = nullptr;                     // 7
  void* mAdditionalInputMIDINodes[15] = {};           // 8 .. 22 (placeholders here)
  AAX_CIPlugParameters** mPluginParameters = nullptr; // 23, private data: the effect
  float** mMeters = nullptr;                          // 24 (placeholder here)
  int64_t* mCurrentStateNum = nullptr;                // 25, data-in port
  int32_t* mSideChainP = nullptr;                     // 26 (not declared by this plug-in)
};
