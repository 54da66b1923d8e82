#include "plugin/Quillmere.h"

#include "WDL_Mutex.h"
#include "editor/GraphicsFactory.h"
#include "editor/LayoutCallback.h"

#include <mutex>

namespace
{
iplug::Config MakeConfig()
{
  iplug::Config config;
  config.nParams = Quillmere::kNumParams;
  config.nPresets = 1;
  config.channelIOStr = Quillmere::kChannelIOStr;
  config.pluginName = Quillmere::kPluginName;
  config.productName = Quillmere::kPluginName;
  config.mfrName = Quillmere::kMfrName;
  config.vendorVersion = Quillmere::kVersion;
  config.uniqueID = Quillmere::kUniqueID;
  config.mfrID = Quillmere::kMfrID;
  config.latency = 0;
  config.plugDoesMidiIn = false;
  config.plugDoesMidiOut = false;
  config.plugDoesMPE = false;
  config.plugDoesChunks = true;
  config.plugType = iplug::kEffect;
  config.plugHasUI = true;
  config.plugWidth = 507;
  config.plugHeight = 540;
  config.plugMinWidth = 253; // half of 507, rounded down
  config.plugMaxWidth = 1014;
  config.plugMinHeight = 270;
  config.plugMaxHeight = 1080;
  config.plugHostResize = false;
  config.bundleID = QUILLMERE_BUNDLE_ID;
  return config;
}
} // namespace

Quillmere::Quillmere(const iplug::InstanceInfo& info) : IPlugAAX(info, MakeConfig())
{
  // The DSP members are built by their initialisers in declaration order.
  InitParameters();
  for (int i = 0; i < kNumParams; ++i) OnParamChange(i);
  mMakeGraphicsFunc = GraphicsFactory{*this};
  mLayoutFunc = LayoutCallback{};
}

Quillmere::~Quillmere() = default;

iplug::IPlugAAX* MakePlug(const iplug::InstanceInfo& info)
{
  // Instances created on several threads at once are built one after the other. The guard also
  // releases the mutex when construction throws.
  static iplug::WDL_Mutex sMutex;
  std::lock_guard<iplug::WDL_Mutex> lock(sMutex);
  return new Quillmere(info);
}
