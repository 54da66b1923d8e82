#pragma once
// A host as tests need it: implements the controller and automation surface the effect talks to,
// creates an instance through the kit's creation procedure, initialises it and drives it the way
// a host does (values by identifier, chunks, render calls). Records what the effect reports.
#include "AAX_CEffectParameters.h"
#include "AAX_SIPlugRenderInfo.h"
#include "AAX_StemFormats.h"
#include "IPlugAAX.h"
#include "plugin/Quillmere.h"

#include <cstdint>
#include <string>
#include <vector>

class HostDouble : public AAX_VController, public AAX_IAutomationDelegate
{
public:
  struct Request
  {
    enum Kind
    {
      kTouch,
      kSetValue,
      kRelease
    } kind;
    std::string id;
    double value;
  };

  explicit HostDouble(double sampleRate = 48000.0, int channels = 2)
      : mSampleRate(sampleRate), mChannels(channels)
  {
    mLatencyReports.reserve(4096); // reports arrive on the render thread, which must not allocate
  }
  ~HostDouble() override { Destroy(); }

  // Creates an instance (without initialising it); false when creation failed.
  bool Create()
  {
    Destroy();
    mEffect = iplug::IPlugAAX::Create();
    return mEffect != nullptr;
  }
  AAX_Result Initialize() { return mEffect->Initialize(this, this); }
  // The rate the next initialisation reports.
  void SetSampleRate(double sampleRate) { mSampleRate = sampleRate; }
  bool CreateAndInitialize() { return Create() && Initialize() == AAX_SUCCESS; }
  void Destroy()
  {
    if (mEffect) mEffect->Release();
    mEffect = nullptr;
  }

  AAX_CEffectParameters* Effect() const { return mEffect; }
  Quillmere& Plug() const { return *static_cast<Quillmere*>(static_cast<iplug::IPlugAAX*>(mEffect)); }

  AAX_Result SetParam(const char* id, double normalized)
  {
    return mEffect->SetParameterNormalizedValue(id, normalized);
  }
  AAX_Result SetParam(int paramIdx, double normalized)
  {
    return SetParam(std::to_string(paramIdx + 1).c_str(), normalized);
  }
  double HostValue(const char* id) const
  {
    double v = -1.0;
    mEffect->GetParameterNormalizedValue(id, &v);
    return v;
  }
  int32_t NumberOfChanges() const
  {
    int32_t n = -1;
    mEffect->GetNumberOfChanges(&n);
    return n;
  }

  // The saved state as the host stores it; empty when saving failed.
  std::vector<uint8_t> SaveChunk(uint32_t id = Quillmere::kUniqueID) const
  {
    uint32_t size = 0;
    if (mEffect->GetChunkSize(id, &size) != AAX_SUCCESS) return {};
    std::vector<uint8_t> data(size);
    AAX_SPlugInChunk chunk;
    chunk.mChunkID = id;
    chunk.mCapacity = size;
    chunk.mData = data.data();
    if (mEffect->GetChunk(id, &chunk) != AAX_SUCCESS) return {};
    data.resize(chunk.mSize);
    return data;
  }
  AAX_Result RestoreChunk(std::vector<uint8_t> data, uint32_t id = Quillmere::kUniqueID)
  {
    AAX_SPlugInChunk chunk;
    chunk.mChunkID = id;
    chunk.mSize = static_cast<uint32_t>(data.size());
    chunk.mCapacity = chunk.mSize;
    chunk.mData = data.data();
    return mEffect->SetChunk(id, &chunk);
  }

  // One render call through the effect's render entry, with this host's channel count.
  void Render(std::vector<std::vector<float>>& inputs, std::vector<std::vector<float>>& outputs, int nFrames)
  {
    std::vector<float*> in, out;
    for (auto& c : inputs) in.push_back(c.data());
    for (auto& c : outputs) out.push_back(c.data());
    int32_t n = nFrames;
    AAX_CIPlugParameters* self = static_cast<iplug::IPlugAAX*>(mEffect);
    AAX_SIPlugRenderInfo info;
    info.mAudioInputs = in.data();
    info.mAudioOutputs = out.data();
    info.mNumSamples = &n;
    info.mPluginParameters = &self;
    self->RenderAudio(&info);
  }

  // AAX_VController
  AAX_Result GetSampleRate(double* outRate) const override
  {
    *outRate = mSampleRate;
    return AAX_SUCCESS;
  }
  AAX_Result GetInputStemFormat(AAX_EStemFormat* outFormat) const override
  {
    *outFormat = AAX_StemFormatForChannels(mChannels);
    return AAX_SUCCESS;
  }
  AAX_Result GetOutputStemFormat(AAX_EStemFormat* outFormat) const override
  {
    *outFormat = AAX_StemFormatForChannels(mChannels);
    return AAX_SUCCESS;
  }
  AAX_Result SetSignalLatency(int32_t samples) override
  {
    mLatencyReports.push_back(samples);
    return AAX_SUCCESS;
  }

  // AAX_IAutomationDelegate: value requests are answered at once, as a host applying them would.
  AAX_Result PostTouchRequest(const char* paramID) override
  {
    mRequests.push_back({Request::kTouch, paramID, 0.0});
    return AAX_SUCCESS;
  }
  AAX_Result PostSetValueRequest(const char* paramID, double normalizedValue) override
  {
    mRequests.push_back({Request::kSetValue, paramID, normalizedValue});
    return mAnswerValueRequests ? mEffect->SetParameterNormalizedValue(paramID, normalizedValue)
                                : AAX_SUCCESS;
  }
  AAX_Result PostReleaseRequest(const char* paramID) override
  {
    mRequests.push_back({Request::kRelease, paramID, 0.0});
    return AAX_SUCCESS;
  }

  double mSampleRate;
  int mChannels;
  bool mAnswerValueRequests = true;
  std::vector<int32_t> mLatencyReports; // render thread writes; read after rendering
  std::vector<Request> mRequests;

private:
  AAX_CEffectParameters* mEffect = nullptr;
};
