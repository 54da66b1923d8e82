/*
 * Copies the configuration into owned members, answers version and preset queries, and moves
 * parameter values to and from a byte chunk. The saved values carry no count or tag, so saving and
 * restoring must walk the parameters in the same index order.
 */
#include "IPluginBase.h"

#include <cmath>

namespace iplug
{
namespace
{
// Maps a null pointer to empty text, because building a std::string from null is undefined.
std::string Text(const char* s)
{
  return s ? s : "";
}
} // namespace

// A negative preset count becomes zero slots; cast straight to size_t it would request an enormous
// vector.
IPluginBase::IPluginBase(const Config& config)
    : IGEditorDelegate(config.nParams), mPluginName(Text(config.pluginName)),
      mProductName(Text(config.productName)), mMfrName(Text(config.mfrName)),
      mBundleID(Text(config.bundleID)), mVersion(config.vendorVersion), mUniqueID(config.uniqueID),
      mMfrID(config.mfrID), mPluginType(config.plugType), mDoesMIDIIn(config.plugDoesMidiIn),
      mDoesMIDIOut(config.plugDoesMidiOut), mDoesMPE(config.plugDoesMPE), mStateChunks(config.plugDoesChunks),
      mHasUI(config.plugHasUI), mPresets(static_cast<size_t>(config.nPresets > 0 ? config.nPresets : 0))
{
  SetEditorSizeAndLimits(config.plugWidth, config.plugHeight, config.plugMinWidth, config.plugMaxWidth,
                         config.plugMinHeight, config.plugMaxHeight, config.plugHostResize);
}

IPluginBase::~IPluginBase() = default;

int IPluginBase::GetPluginVersion(bool decimal) const
{
  if (!decimal) return mVersion;
  // Major takes the upper 16 bits, minor and patch one byte each: 0x00010203 splits into 1, 2, 3
  // and returns 10203.
  const int major = (mVersion >> 16) & 0xFFFF, minor = (mVersion >> 8) & 0xFF, patch = mVersion & 0xFF;
  return major * 10000 + minor * 100 + patch;
}

void IPluginBase::GetPluginVersionStr(WDL_String& str) const
{
  str.SetFormatted(64, "v%d.%d.%d", (mVersion >> 16) & 0xFFFF, (mVersion >> 8) & 0xFF, mVersion & 0xFF);
}

bool IPluginBase::PresetIsInitialized(int idx) const
{
  // The range test comes first so that short-circuiting keeps a bad index away from the vector.
  return idx >= 0 && idx < NPresets() && mPresets[static_cast<size_t>(idx)].initialized;
}

bool IPluginBase::SerializeParams(IByteChunk& chunk) const
{
  for (int i = 0; i < NParams(); ++i)
  {
    const double v = GetParam(i)->Value();
    chunk.Put(&v);
  }
  return true;
}

int IPluginBase::UnserializeParams(const IByteChunk& chunk, int startPos)
{
  int pos = startPos;
  if (pos >= 0)
  {
    for (int i = 0; i < NParams(); ++i)
    {
      double v = 0.0;
      pos = chunk.Get(&v, pos);
      // A cut-off value is not invented: this parameter keeps its value like the ones after it.
      if (pos < 0) break;
      IParam* param = GetParam(i);
      if (std::isnan(v))
        param->SetToDefault();
      else
        param->Set(v);
    }
  }
  OnParamReset(kPresetRecall);
  return pos;
}
} // namespace iplug
