#pragma once
// The kit's audio processor: sample rate, block size, latency, channel connections, the
// double-precision scratch buffers the audio callback works on, and the delay line that carries
// the host's master bypass. Buffers are reserved at construction (blocks up to 8192 frames, a
// bypass delay up to 8192 samples), so growing within those sizes never allocates on the render
// thread.
#include "Config.h"
#include "IPlugConstants.h"

#include <atomic>
#include <vector>

namespace iplug
{
// One bus of a channel configuration.
struct IBusInfo
{
  ERoute direction = kInput;
  int nChannels = 0;
};

// One channel configuration: its input and output buses.
struct IOConfig
{
  std::vector<IBusInfo> inputBuses;
  std::vector<IBusInfo> outputBuses;

  int NBuses(ERoute direction) const
  {
    return static_cast<int>(direction == kInput ? inputBuses.size() : outputBuses.size());
  }
  // Channels of bus busIdx in that direction; 0 when there is no such bus.
  int NChansOnBusSAFE(ERoute direction, int busIdx) const;
  int GetTotalNChannels(ERoute direction) const;
};

class IPlugProcessor
{
public:
  static constexpr int kDefaultBlockSize = 512;
  static constexpr int kReservedBlockSize = 8192;
  static constexpr int kReservedLatency = 8192;
  static constexpr double kDefaultSampleRate = 48000.0;

  // Parses the channel string, connects every channel, sets the block size to 512 and reserves
  // the buffers. Allocates; construction only.
  explicit IPlugProcessor(const Config& config);
  virtual ~IPlugProcessor();
  IPlugProcessor(const IPlugProcessor&) = delete;
  IPlugProcessor& operator=(const IPlugProcessor&) = delete;

  // The audio callback: at least two entries in each array, every one holding at least nFrames
  // doubles. The kit's own version copies the connected inputs to the outputs. Render thread.
  virtual void ProcessBlock(double** inputs, double** outputs, int nFrames);
  // Processing restarts from rest; an empty hook in the kit. Host thread at initialisation,
  // render thread when a block grows.
  virtual void OnReset() {}

  // Any thread, lock-free.
  double GetSampleRate() const { return mSampleRate.load(std::memory_order_relaxed); }
  int GetBlockSize() const { return mBlockSize; }
  int GetLatency() const { return mLatency.load(std::memory_order_relaxed); }
  // Stores the current latency. Render thread (from the audio callback) or host thread.
  virtual void SetLatency(int latency) { mLatency.store(latency, std::memory_order_relaxed); }

  // Channels marked connected in that direction. Render thread, lock-free.
  int NChannelsConnected(ERoute direction) const;
  int MaxNChannels(ERoute direction) const { return direction == kInput ? mMaxInputs : mMaxOutputs; }
  // Host thread (initialisation): marks the first n channels connected, the rest not.
  void SetChannelsConnected(ERoute direction, int n);

  const std::vector<IOConfig>& GetIOConfigs() const { return mIOConfigs; }
  int NIOConfigs() const { return static_cast<int>(mIOConfigs.size()); }

  // Splits "1-1 2-2" style strings: configurations separated by blanks, inputs and outputs by '-',
  // buses by '.'. Returns the number of configurations; reports the greatest bus and channel
  // counts. Allocates.
  static int ParseChannelIOStr(const char* str, std::vector<IOConfig>& configs, int& maxNInputChans,
                               int& maxNOutputChans, int& maxNInBuses, int& maxNOutBuses);

protected:
  void SetSampleRate(double sampleRate) { mSampleRate.store(sampleRate, std::memory_order_relaxed); }
  // Grows the scratch buffers to nFrames per channel and zeroes them. Allocation-free up to the
  // reserved size. Render thread.
  void SetBlockSize(int nFrames);

  // Render thread, allocation-free. Host buffers may be null (read as silence, not written).
  void CopyInputsFromHost(const float* const* hostInputs, int nHostInputs, int nFrames);
  void ProcessBuffers(int nFrames)
  {
    mBypassDelayStale = true;
    ProcessBlock(mInputPtrs.data(), mOutputPtrs.data(), nFrames);
  }
  void CopyOutputsToHost(float* const* hostOutputs, int nHostOutputs, int nFrames) const;
  // The host's master bypass: connected inputs to the outputs, delayed by the bypass delay's
  // length. A bypass that starts after processed blocks starts from a cleared delay.
  void ProcessBypassed(int nFrames);
  // Resizes the bypass delay to latency samples per channel and clears it; allocation-free up to
  // the reserved length.
  void ResizeBypassDelay(int latency);
  int BypassDelayLength() const { return mBypassDelayLength; }

private:
  std::atomic<double> mSampleRate{kDefaultSampleRate};
  std::atomic<int> mLatency{0};
  int mBlockSize = 0;
  std::atomic<int> mInputsConnected{0};
  std::atomic<int> mOutputsConnected{0};
  int mMaxInputs = 0;
  int mMaxOutputs = 0;
  int mNScratchChans = 2;
  std::vector<IOConfig> mIOConfigs;
  std::vector<std::vector<double>> mInputScratch;
  std::vector<std::vector<double>> mOutputScratch;
  std::vector<double*> mInputPtrs;
  std::vector<double*> mOutputPtrs;
  std::vector<std::vector<double>> mBypassDelay;
  int mBypassDelayLength = 0;
  int mBypassDelayPos = 0;
  // The delay holds input of an earlier bypass, not the latest input (render thread only).
  bool mBypassDelayStale = false;
};
} // namespace iplug
