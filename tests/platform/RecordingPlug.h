#pragma once
// A small plug-in on the kit for testing the kit's render path: records what its audio callback
// and reset hook see, and a host controller double that records latency reports without
// allocating.
#include "AAX_StemFormats.h"
#include "IPlugAAX.h"

#include <array>
#include <string>
#include <vector>

class ControllerDouble : public AAX_VController
{
public:
  explicit ControllerDouble(int nChannels = 2, double rate = 48000.0) : channels(nChannels), sampleRate(rate)
  {
  }
  AAX_Result GetSampleRate(double* outRate) const override
  {
    *outRate = sampleRate;
    return AAX_SUCCESS;
  }
  AAX_Result GetInputStemFormat(AAX_EStemFormat* f) const override
  {
    *f = AAX_StemFormatForChannels(channels);
    return AAX_SUCCESS;
  }
  AAX_Result GetOutputStemFormat(AAX_EStemFormat* f) const override
  {
    *f = AAX_StemFormatForChannels(channels);
    return AAX_SUCCESS;
  }
  AAX_Result SetSignalLatency(int32_t samples) override
  {
    if (nReports < static_cast<int>(reports.size())) reports[static_cast<size_t>(nReports)] = samples;
    ++nReports;
    return AAX_SUCCESS;
  }

  int channels;
  double sampleRate;
  std::array<int32_t, 64> reports{};
  int nReports = 0;
};

class RecordingPlug : public iplug::IPlugAAX
{
public:
  static iplug::Config MakeConfig()
  {
    iplug::Config c;
    c.nParams = 2;
    c.nPresets = 1;
    c.channelIOStr = "1-1 2-2";
    c.pluginName = c.productName = "Recorder";
    c.mfrName = "Tests";
    c.uniqueID = 0x52656331;
    c.plugDoesChunks = true;
    return c;
  }

  RecordingPlug() : IPlugAAX(iplug::InstanceInfo{}, MakeConfig()) { log.reserve(1 << 16); }

  // Output = input + 0.5 on every channel the kit offers, so a pass-through by the kit shows.
  void ProcessBlock(double** inputs, double** outputs, int nFrames) override
  {
    ++blocks;
    lastFrames = nFrames;
    log += 'P';
    for (int i = 0; i < nFrames; ++i)
    {
      if (inputs[1][i] != 0.0) secondInputNonZero = secondInputNonZero || monoExpected;
      outputs[0][i] = inputs[0][i] + 0.5;
      outputs[1][i] = inputs[1][i] + 0.5;
      inputs[1][i] = 99.0; // the kit must make it silent again on the next call
    }
    if (latencyToReport >= 0 && latencyToReport != GetLatency()) SetLatency(latencyToReport);
  }

  void OnReset() override
  {
    ++resets;
    blockSizeAtReset = GetBlockSize();
    log += 'R';
  }

  bool monoExpected = false;
  bool secondInputNonZero = false;
  int latencyToReport = -1;
  int blocks = 0, resets = 0, lastFrames = -1000, blockSizeAtReset = 0;
  std::string log;
};

// One render call with host-side float buffers.
inline void Render(RecordingPlug& plug, std::vector<std::vector<float>>& in,
                   std::vector<std::vector<float>>& out, int nFrames)
{
  float* inPtrs[8] = {};
  float* outPtrs[8] = {};
  for (size_t c = 0; c < in.size(); ++c) inPtrs[c] = in[c].data();
  for (size_t c = 0; c < out.size(); ++c) outPtrs[c] = out[c].data();
  int32_t n = nFrames;
  AAX_CIPlugParameters* self = &plug;
  AAX_SIPlugRenderInfo info;
  info.mAudioInputs = inPtrs;
  info.mAudioOutputs = outPtrs;
  info.mNumSamples = &n;
  info.mPluginParameters = &self;
  plug.RenderAudio(&info);
}
