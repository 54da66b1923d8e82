#pragma once
// The kit's plug-in base for this host format: at once the effect the host talks to, the editor
// delegate and the audio processor. Turns the host's calls (initialisation, parameter values,
// chunks, render calls) into the plug-in's hooks.
#include "AAX_CIPlugParameters.h"
#include "AAX_VController.h"
#include "Config.h"
#include "IPlugAPIBase.h"
#include "IPlugProcessor.h"

#include <atomic>
#include <string>
#include <vector>

namespace iplug
{
class IPlugAAX;
}

// The program's factory; the kit's creation procedure is its only caller.
iplug::IPlugAAX* MakePlug(const iplug::InstanceInfo& info);

namespace iplug
{
class IPlugAAX : public IPlugAPIBase, public IPlugProcessor, public AAX_CIPlugParameters
{
public:
  // The host's own master-bypass parameter (on at a normalised value of 0.5 or more).
  static constexpr const char* kMasterBypassID = "MasterBypass";

  // 45 parameter objects, one preset slot, identity, channel configurations, editor size and
  // limits, all channels connected, block size 512, the 20 ms timer started; sample rate 48000,
  // latency 0. Runs no hook of the plug-in. Allocates.
  IPlugAAX(const InstanceInfo& info, const Config& config);
  ~IPlugAAX() override;

  // The host's creation procedure: a new plug-in through MakePlug, handed over as its effect
  // part (holding one reference); null when construction failed.
  static AAX_CEffectParameters* Create()
  {
    try
    {
      return MakePlug(InstanceInfo{});
    }
    catch (...)
    {
      return nullptr;
    }
  }

  // Host thread. Registers the host parameters (once), takes the channel counts of the host's
  // stems and its sample rate (kept when not finite and positive), then OnReset.
  AAX_Result EffectInit() override;
  // Host thread. Exactly "1" ... "45" reach a parameter; the master-bypass identifier switches
  // the kit's bypass; anything else is refused. A value that is not a number is refused.
  AAX_Result UpdateParameterNormalizedValue(const char* identifier, double value) override;

  // Host thread; the one chunk, identified by the plug-in's unique identifier.
  AAX_Result GetChunkIDFromIndex(int32_t index, uint32_t* outChunkID) const override;
  AAX_Result GetChunkSize(uint32_t chunkID, uint32_t* outSize) const override;
  AAX_Result GetChunk(uint32_t chunkID, AAX_SPlugInChunk* outChunk) const override;
  AAX_Result SetChunk(uint32_t chunkID, const AAX_SPlugInChunk* chunk) override;
  AAX_Result CompareActiveChunk(const AAX_SPlugInChunk* chunk, bool* outIsEqual) const override;

  // Render thread; allocation-free for blocks up to the reserved size.
  void RenderAudio(AAX_SIPlugRenderInfo* renderInfo) override;
  // Render thread (last action of the audio callback): reports the latency to the host, stores
  // it and resizes and clears the bypass delay to that many samples per channel.
  void SetLatency(int latency) override;

  // Automation touch, value request and release to the host's automation delegate. Main thread.
  void BeginInformHostOfParamChange(int paramIdx) override;
  void InformHostOfParamChange(int paramIdx, double normalizedValue) override;
  void EndInformHostOfParamChange(int paramIdx) override;

  // The host's view around the editor, set by the host's editor object. Main thread.
  void SetViewContainer(AAX_IViewContainer* viewContainer) { mViewContainer = viewContainer; }
  bool OfferParamMouseDownToHost(int paramIdx, uint32_t modifiers) override;

  // The host identifier of a parameter index ("%i" of index + 1); null out of range.
  const char* GetParamID(int paramIdx) const;
  // The parameter index of a host identifier; -1 unless it is exactly "1" ... "45".
  int ParamIdxFromID(const char* identifier) const;
  bool GetHostBypass() const { return mHostBypass.load(std::memory_order_relaxed); }

protected:
  void PrepareForDestruction() override;

private:
  std::vector<std::string> mParamIDs;
  std::atomic<bool> mHostBypass{false};
  bool mHostParamsRegistered = false;
  AAX_IViewContainer* mViewContainer = nullptr;
};
} // namespace iplug
