/*
 * Joins the host to the parameters and the audio processor. A host parameter write is stored,
 * queued for the editor and passed to the change hook, while editor gestures go the other way
 * through the automation delegate. State travels as one chunk, the serialised state, checked
 * against the unique ID. RenderAudio copies host audio into scratch buffers, processes or bypasses
 * it there and copies it back.
 */
#include "IPlugAAX.h"

#include "AAX_StemFormats.h"

#include <cmath>
#include <cstring>

namespace iplug
{
IPlugAAX::IPlugAAX(const InstanceInfo& info, const Config& config)
    : IPlugAPIBase(config), IPlugProcessor(config), AAX_CIPlugParameters()
{
  (void)info;
  // The strings are filled once here and never changed, which keeps the pointers GetParamID hands
  // out valid for the life of the object.
  mParamIDs.reserve(static_cast<size_t>(NParams()));
  for (int i = 0; i < NParams(); ++i) mParamIDs.push_back(std::to_string(i + 1));
}

IPlugAAX::~IPlugAAX()
{
  StopParamTimer();
}

void IPlugAAX::PrepareForDestruction()
{
  // The timer's tick reaches the editor through virtual calls: it must end before the plug-in's
  // destructor starts.
  StopParamTimer();
}

const char* IPlugAAX::GetParamID(int paramIdx) const
{
  return IsParamIdx(paramIdx) ? mParamIDs[static_cast<size_t>(paramIdx)].c_str() : nullptr;
}

int IPlugAAX::ParamIdxFromID(const char* identifier) const
{
  // Only the exact decimal text of index + 1: no sign, blank, leading zero or trailing character.
  if (!identifier || identifier[0] < '1' || identifier[0] > '9') return -1;
  long value = 0;
  for (const char* p = identifier; *p; ++p)
  {
    // Nine digits at most, so the value fits a 32-bit long. "45" runs 4, then 4 * 10 + 5 = 45, and
    // gives index 44 if there are that many parameters.
    if (*p < '0' || *p > '9' || p - identifier >= 9) return -1;
    value = value * 10 + (*p - '0');
  }
  return value <= NParams() ? static_cast<int>(value - 1) : -1;
}

AAX_Result IPlugAAX::EffectInit()
{
  // The parameters must be added only once even if the host initialises again; the stem and rate
  // queries and OnReset below run each time.
  if (!mHostParamsRegistered)
  {
    AAX_ParameterDescription bypass;
    bypass.identifier = kMasterBypassID;
    bypass.name = "Master Bypass";
    bypass.continuous = false;
    bypass.numSteps = 2;
    bypass.displayPrecision = 0;
    AddParameter(bypass);
    for (int i = 0; i < NParams(); ++i)
    {
      const IParam* param = GetParam(i);
      AAX_ParameterDescription d;
      d.identifier = mParamIDs[static_cast<size_t>(i)];
      d.name = param->GetName();
      d.label = param->GetLabel();
      d.defaultValue = param->GetDefault();
      d.minValue = param->GetMin();
      d.maxValue = param->GetMax();
      d.continuous = !param->GetStepped();
      // Counts values, not intervals: a range of 10 in steps of 1 gives 10 + 1 = 11. Rounding
      // absorbs a quotient such as 9.9999 from a fractional step.
      d.numSteps = d.continuous ? 0 : static_cast<int>(std::lround(param->GetRange() / param->GetStep())) + 1;
      d.displayPrecision = d.continuous ? 2 : 0;
      d.automatable = param->GetCanAutomate();
      AddParameter(d);
    }
    mHostParamsRegistered = true;
  }

  if (AAX_VController* controller = Controller())
  {
    AAX_EStemFormat inFormat = AAX_eStemFormat_None, outFormat = AAX_eStemFormat_None;
    if (controller->GetInputStemFormat(&inFormat) == AAX_SUCCESS && AAX_ChannelsOfStemFormat(inFormat) > 0)
      SetChannelsConnected(kInput, AAX_ChannelsOfStemFormat(inFormat));
    if (controller->GetOutputStemFormat(&outFormat) == AAX_SUCCESS && AAX_ChannelsOfStemFormat(outFormat) > 0)
      SetChannelsConnected(kOutput, AAX_ChannelsOfStemFormat(outFormat));
    double sampleRate = 0.0;
    if (controller->GetSampleRate(&sampleRate) == AAX_SUCCESS && std::isfinite(sampleRate) &&
        sampleRate > 0.0)
      SetSampleRate(sampleRate);
  }

  // Comes last so that the hook sees the final channel counts and sample rate.
  OnReset();
  return AAX_SUCCESS;
}

AAX_Result IPlugAAX::UpdateParameterNormalizedValue(const char* identifier, double value)
{
  if (identifier && std::strcmp(identifier, kMasterBypassID) == 0)
  {
    // Comparing NaN with 0.5 gives false, so without this test it would silently switch the bypass
    // off.
    if (std::isnan(value)) return AAX_ERROR_INVALID_ARGUMENT;
    mHostBypass.store(value >= 0.5, std::memory_order_relaxed);
    return AAX_SUCCESS;
  }
  const int paramIdx = ParamIdxFromID(identifier);
  if (paramIdx < 0) return AAX_ERROR_INVALID_PARAMETER_ID;
  if (std::isnan(value)) return AAX_ERROR_INVALID_ARGUMENT;
  IParam* param = GetParam(paramIdx);
  // A value the parameter already holds is not set again, so the host echoing a value back
  // (after a restore or an editor change) cannot move it by the rounding of the normalised form.
  if (value != param->GetNormalized()) param->SetNormalized(value);
  // Sends the value read back from the parameter, so the editor shows what was stored rather than
  // what was asked for.
  SendParameterValueFromAPI(paramIdx, param->GetNormalized(), true);
  OnParamChange(paramIdx, kHost, -1);
  return AAX_SUCCESS;
}

AAX_Result IPlugAAX::GetChunkIDFromIndex(int32_t index, uint32_t* outChunkID) const
{
  if (!outChunkID) return AAX_ERROR_NULL_OBJECT;
  if (index != 0)
  {
    *outChunkID = 0;
    return AAX_ERROR_INVALID_CHUNK_INDEX;
  }
  *outChunkID = static_cast<uint32_t>(GetUniqueID());
  return AAX_SUCCESS;
}

AAX_Result IPlugAAX::GetChunkSize(uint32_t chunkID, uint32_t* outSize) const
{
  if (!outSize) return AAX_ERROR_NULL_OBJECT;
  if (chunkID != static_cast<uint32_t>(GetUniqueID()))
  {
    *outSize = 0;
    return AAX_ERROR_INVALID_CHUNK_ID;
  }
  // Serialises the whole state just to measure it. GetChunk serialises afresh, so a state that
  // grows in between may no longer fit and is then refused there.
  IByteChunk chunk;
  SerializeState(chunk);
  *outSize = static_cast<uint32_t>(chunk.Size());
  return AAX_SUCCESS;
}

AAX_Result IPlugAAX::GetChunk(uint32_t chunkID, AAX_SPlugInChunk* outChunk) const
{
  if (chunkID != static_cast<uint32_t>(GetUniqueID())) return AAX_ERROR_INVALID_CHUNK_ID;
  if (!outChunk) return AAX_ERROR_NULL_OBJECT;
  IByteChunk chunk;
  SerializeState(chunk);
  const auto size = static_cast<uint32_t>(chunk.Size());
  // Only into a record that can hold all of it.
  if (size > 0 && (!outChunk->mData || outChunk->mCapacity < size)) return AAX_ERROR_NULL_OBJECT;
  if (size > 0) std::memcpy(outChunk->mData, chunk.GetData(), size);
  outChunk->mSize = size;
  return AAX_SUCCESS;
}

AAX_Result IPlugAAX::SetChunk(uint32_t chunkID, const AAX_SPlugInChunk* chunk)
{
  if (chunkID != static_cast<uint32_t>(GetUniqueID())) return AAX_ERROR_INVALID_CHUNK_ID;
  if (!chunk || (chunk->mSize > 0 && !chunk->mData)) return AAX_ERROR_NULL_OBJECT;

  IByteChunk buffer;
  buffer.PutBytes(chunk->mData, static_cast<int>(chunk->mSize));
  UnserializeState(buffer, 0); // a short chunk still completes the restore
  // Hands each restored value on under its host identifier, once the whole state is in place and
  // before the restore hook runs.
  for (int i = 0; i < NParams(); ++i)
    SetParameterNormalizedValue(GetParamID(i), GetParam(i)->GetNormalized());
  OnRestoreState();
  IncrementChanges();
  return AAX_SUCCESS;
}

AAX_Result IPlugAAX::CompareActiveChunk(const AAX_SPlugInChunk* chunk, bool* outIsEqual) const
{
  if (!chunk || !outIsEqual) return AAX_ERROR_NULL_OBJECT;
  *outIsEqual = false;
  // The result is already false here, so a refused chunk reads as different. Differing length or
  // content is no error: it returns success with false.
  if (chunk->mChunkID != static_cast<uint32_t>(GetUniqueID())) return AAX_ERROR_INVALID_CHUNK_ID;
  if (chunk->mSize > 0 && !chunk->mData) return AAX_ERROR_NULL_OBJECT;
  *outIsEqual = CompareState(chunk->mData, static_cast<int>(chunk->mSize));
  return AAX_SUCCESS;
}

void IPlugAAX::RenderAudio(AAX_SIPlugRenderInfo* renderInfo)
{
  if (!renderInfo) return;
  const int nFrames = renderInfo->mNumSamples ? *renderInfo->mNumSamples : 0;
  // Only a new maximum grows the buffers and restarts the processing.
  if (nFrames > GetBlockSize())
  {
    // From the initial 512, a block of 1024 grows the buffers once and a later one of 256 leaves
    // them at 1024. This must precede the copies, which clamp to the block size and would drop the
    // excess frames.
    SetBlockSize(nFrames);
    OnReset();
  }
  CopyInputsFromHost(renderInfo->mAudioInputs, NChannelsConnected(kInput), nFrames);
  if (GetHostBypass())
    ProcessBypassed(nFrames);
  else
    ProcessBuffers(nFrames);
  CopyOutputsToHost(renderInfo->mAudioOutputs, NChannelsConnected(kOutput), nFrames);
}

void IPlugAAX::SetLatency(int latency)
{
  if (AAX_VController* controller = Controller()) controller->SetSignalLatency(latency);
  IPlugProcessor::SetLatency(latency);
  // The delay must equal the latency reported to the host, or bypassed audio would shift in time
  // against processed audio.
  ResizeBypassDelay(latency);
}

void IPlugAAX::BeginInformHostOfParamChange(int paramIdx)
{
  // Without a delegate, or with an index out of range, nothing is posted; the same holds for the
  // value and release requests below.
  if (AAX_IAutomationDelegate* automation = AutomationDelegate())
    if (const char* id = GetParamID(paramIdx)) automation->PostTouchRequest(id);
}

void IPlugAAX::InformHostOfParamChange(int paramIdx, double normalizedValue)
{
  if (AAX_IAutomationDelegate* automation = AutomationDelegate())
    if (const char* id = GetParamID(paramIdx)) automation->PostSetValueRequest(id, normalizedValue);
}

void IPlugAAX::EndInformHostOfParamChange(int paramIdx)
{
  if (AAX_IAutomationDelegate* automation = AutomationDelegate())
    if (const char* id = GetParamID(paramIdx)) automation->PostReleaseRequest(id);
}

bool IPlugAAX::OfferParamMouseDownToHost(int paramIdx, uint32_t modifiers)
{
  const char* id = GetParamID(paramIdx);
  // True only when the host's view took the click; without a view or a valid index the editor
  // keeps it.
  return mViewContainer && id && mViewContainer->HandleParameterMouseDown(id, modifiers) == AAX_SUCCESS;
}
} // namespace iplug
