/*
 * Parses the channel layouts and runs audio through double-precision scratch buffers. For each
 * block the caller first makes the block size large enough, then copies the host's floats in, runs
 * either ProcessBuffers or ProcessBypassed, and copies the result out. The scratch arrays are
 * sized for the widest layout, which is why connection counts are clamped to it. Normal processing
 * marks the bypass delay as stale, and the next bypassed block clears it.
 */
#include "IPlugProcessor.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace iplug
{
int IOConfig::NChansOnBusSAFE(ERoute direction, int busIdx) const
{
  const auto& buses = direction == kInput ? inputBuses : outputBuses;
  return busIdx >= 0 && busIdx < static_cast<int>(buses.size()) ? buses[static_cast<size_t>(busIdx)].nChannels
                                                                : 0;
}

int IOConfig::GetTotalNChannels(ERoute direction) const
{
  int total = 0;
  for (const auto& bus : direction == kInput ? inputBuses : outputBuses) total += bus.nChannels;
  return total;
}

namespace
{
// "2.2" -> buses of 2 and 2 channels; false when the text is not a list of whole numbers.
bool ParseBuses(const std::string& text, ERoute direction, std::vector<IBusInfo>& buses)
{
  if (text.empty()) return false;
  size_t start = 0;
  // The <= lets a trailing dot reach the empty-number test: in "2." the second pass starts at 2,
  // the length of the text, finds no digits and fails.
  while (start <= text.size())
  {
    const size_t dot = std::min(text.find('.', start), text.size());
    const std::string number = text.substr(start, dot - start);
    // Four digits at most keeps atoi from overflowing.
    if (number.empty() || number.size() > 4 || number.find_first_not_of("0123456789") != std::string::npos)
      return false;
    const int n = std::atoi(number.c_str());
    // A zero is valid but makes no bus, so "0-2" has no input bus and one output bus of 2
    // channels.
    if (n > 0) buses.push_back({direction, n});
    start = dot + 1;
  }
  return true;
}
} // namespace

int IPlugProcessor::ParseChannelIOStr(const char* str, std::vector<IOConfig>& configs, int& maxNInputChans,
                                      int& maxNOutputChans, int& maxNInBuses, int& maxNOutBuses)
{
  configs.clear();
  maxNInputChans = maxNOutputChans = maxNInBuses = maxNOutBuses = 0;
  const std::string all = str ? str : "";
  size_t start = 0;
  while (start < all.size())
  {
    const size_t end = std::min(all.find(' ', start), all.size());
    const std::string token = all.substr(start, end - start);
    start = end + 1;
    const size_t dash = token.find('-');
    // Tokens without a dash, and the empty ones from doubled blanks, are skipped without failing
    // the rest.
    if (token.empty() || dash == std::string::npos) continue;
    IOConfig config;
    if (!ParseBuses(token.substr(0, dash), kInput, config.inputBuses) ||
        !ParseBuses(token.substr(dash + 1), kOutput, config.outputBuses))
      continue;
    // The maxima grow only after both sides have parsed, and may come from different layouts: "1-2
    // 2-1" gives 2 in and 2 out.
    maxNInputChans = std::max(maxNInputChans, config.GetTotalNChannels(kInput));
    maxNOutputChans = std::max(maxNOutputChans, config.GetTotalNChannels(kOutput));
    maxNInBuses = std::max(maxNInBuses, config.NBuses(kInput));
    maxNOutBuses = std::max(maxNOutBuses, config.NBuses(kOutput));
    configs.push_back(std::move(config));
  }
  return static_cast<int>(configs.size());
}

IPlugProcessor::IPlugProcessor(const Config& config)
{
  int maxInBuses = 0, maxOutBuses = 0;
  ParseChannelIOStr(config.channelIOStr, mIOConfigs, mMaxInputs, mMaxOutputs, maxInBuses, maxOutBuses);
  mInputsConnected.store(mMaxInputs, std::memory_order_relaxed);
  mOutputsConnected.store(mMaxOutputs, std::memory_order_relaxed);
  mLatency.store(config.latency, std::memory_order_relaxed);

  // The callback may always address two channels each way, whatever the configuration.
  mNScratchChans = std::max({2, mMaxInputs, mMaxOutputs});
  const auto reserve = [this](std::vector<std::vector<double>>& chans, int length)
  {
    chans.resize(static_cast<size_t>(mNScratchChans));
    for (auto& chan : chans) chan.reserve(static_cast<size_t>(length));
  };
  reserve(mInputScratch, kReservedBlockSize);
  reserve(mOutputScratch, kReservedBlockSize);
  reserve(mBypassDelay, kReservedLatency);
  mInputPtrs.assign(static_cast<size_t>(mNScratchChans), nullptr);
  mOutputPtrs.assign(static_cast<size_t>(mNScratchChans), nullptr);
  // Needs the channel vectors and pointer arrays sized above, since it indexes them up to
  // mNScratchChans.
  SetBlockSize(kDefaultBlockSize);
  ResizeBypassDelay(config.latency);
}

IPlugProcessor::~IPlugProcessor() = default;

void IPlugProcessor::ProcessBlock(double** inputs, double** outputs, int nFrames)
{
  const int n = std::min(NChannelsConnected(kInput), NChannelsConnected(kOutput));
  for (int c = 0; c < n; ++c)
    for (int i = 0; i < nFrames; ++i) outputs[c][i] = inputs[c][i];
}

int IPlugProcessor::NChannelsConnected(ERoute direction) const
{
  return (direction == kInput ? mInputsConnected : mOutputsConnected).load(std::memory_order_relaxed);
}

void IPlugProcessor::SetChannelsConnected(ERoute direction, int n)
{
  // With a widest layout of 2, a stem of 6 channels counts as 2. This keeps the channel loops
  // inside the scratch arrays.
  n = std::clamp(n, 0, MaxNChannels(direction));
  (direction == kInput ? mInputsConnected : mOutputsConnected).store(n, std::memory_order_relaxed);
}

void IPlugProcessor::SetBlockSize(int nFrames)
{
  mBlockSize = std::max(nFrames, 0);
  for (int c = 0; c < mNScratchChans; ++c)
  {
    auto& in = mInputScratch[static_cast<size_t>(c)];
    auto& out = mOutputScratch[static_cast<size_t>(c)];
    in.assign(static_cast<size_t>(mBlockSize), 0.0);
    out.assign(static_cast<size_t>(mBlockSize), 0.0);
    // The assign above may move the storage, so the pointers given to the callback are taken again
    // each time.
    mInputPtrs[static_cast<size_t>(c)] = in.data();
    mOutputPtrs[static_cast<size_t>(c)] = out.data();
  }
}

void IPlugProcessor::CopyInputsFromHost(const float* const* hostInputs, int nHostInputs, int nFrames)
{
  const int n = std::clamp(nFrames, 0, mBlockSize);
  const int connected = NChannelsConnected(kInput);
  // Covers the unconnected scratch channels too, because the callback may read at least two and is
  // free to write into its inputs, which would otherwise still hold an earlier block.
  for (int c = 0; c < mNScratchChans; ++c)
  {
    double* dest = mInputPtrs[static_cast<size_t>(c)];
    const float* src = (hostInputs && c < connected && c < nHostInputs) ? hostInputs[c] : nullptr;
    if (src)
      for (int i = 0; i < n; ++i) dest[i] = static_cast<double>(src[i]);
    else
      std::fill(dest, dest + n, 0.0); // an unconnected input is silent on every call
  }
}

void IPlugProcessor::CopyOutputsToHost(float* const* hostOutputs, int nHostOutputs, int nFrames) const
{
  if (!hostOutputs) return;
  const int n = std::clamp(nFrames, 0, mBlockSize);
  // Host channels past the connected count are left as they were.
  const int connected = std::min(NChannelsConnected(kOutput), nHostOutputs);
  for (int c = 0; c < connected; ++c)
  {
    float* dest = hostOutputs[c];
    if (!dest) continue;
    const double* src = mOutputPtrs[static_cast<size_t>(c)];
    for (int i = 0; i < n; ++i) dest[i] = static_cast<float>(src[i]);
  }
}

void IPlugProcessor::ProcessBypassed(int nFrames)
{
  const int n = std::clamp(nFrames, 0, mBlockSize);
  const int connected = NChannelsConnected(kOutput);
  const int length = mBypassDelayLength;
  // What the delay still holds is from the last bypass, however long ago; played now it would be
  // old audio (or an old bad sample) in the middle of the new.
  if (mBypassDelayStale)
  {
    for (auto& chan : mBypassDelay) std::fill(chan.begin(), chan.end(), 0.0);
    mBypassDelayPos = 0;
    mBypassDelayStale = false;
  }
  for (int i = 0; i < n; ++i)
  {
    for (int c = 0; c < connected; ++c)
    {
      const double in = mInputPtrs[static_cast<size_t>(c)][i];
      double& out = mOutputPtrs[static_cast<size_t>(c)][i];
      if (length == 0)
        out = in;
      else
      {
        // Reading the slot before overwriting it delays by exactly length frames: with length 3,
        // the input of frame 0 goes into slot 0 and comes out at frame 3, when the position is
        // back at 0.
        double& slot = mBypassDelay[static_cast<size_t>(c)][static_cast<size_t>(mBypassDelayPos)];
        out = slot;
        slot = in;
      }
    }
    // The channels share one position, so it moves once per frame, after the last channel.
    if (length > 0 && ++mBypassDelayPos == length) mBypassDelayPos = 0;
  }
}

void IPlugProcessor::ResizeBypassDelay(int latency)
{
  mBypassDelayLength = std::max(latency, 0);
  // An old position could lie past the end of a shorter delay.
  mBypassDelayPos = 0;
  for (auto& chan : mBypassDelay) chan.assign(static_cast<size_t>(mBypassDelayLength), 0.0);
}
} // namespace iplug
