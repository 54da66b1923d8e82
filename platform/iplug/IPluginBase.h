#pragma once
// The plug-in's identity, its preset slots and the parameter half of the saved state.
#include "Config.h"
#include "IGEditorDelegate.h"
#include "WDL_String.h"

#include <string>
#include <vector>

namespace iplug
{
class IPluginBase : public IGEditorDelegate
{
public:
  // Copies the identity out of the (temporary) configuration. Allocates; construction only.
  explicit IPluginBase(const Config& config);
  ~IPluginBase() override;

  const char* GetPluginName() const { return mPluginName.c_str(); }
  const char* GetProductName() const { return mProductName.c_str(); }
  const char* GetMfrName() const { return mMfrName.c_str(); }
  const char* GetBundleID() const { return mBundleID.c_str(); }
  int GetPluginVersion(bool decimal = false) const;
  void GetPluginVersionStr(WDL_String& str) const; // "v%d.%d.%d"
  int GetUniqueID() const { return mUniqueID; }
  int GetMfrID() const { return mMfrID; }
  int GetPluginType() const { return mPluginType; }
  bool DoesMIDIIn() const { return mDoesMIDIIn; }
  bool DoesMIDIOut() const { return mDoesMIDIOut; }
  bool DoesMPE() const { return mDoesMPE; }
  bool DoesStateChunks() const { return mStateChunks; }
  bool HasUI() const { return mHasUI; }
  int NPresets() const { return static_cast<int>(mPresets.size()); }
  bool PresetIsInitialized(int idx) const;

  // The plug-in's state; the kit's default is the parameter values alone.
  // SerializeState: host thread, allocates in the chunk. UnserializeState: host thread.
  virtual bool SerializeState(IByteChunk& chunk) const { return SerializeParams(chunk); }
  virtual int UnserializeState(const IByteChunk& chunk, int startPos)
  {
    return UnserializeParams(chunk, startPos);
  }

  // Appends every parameter's value as float64, index 0 first.
  bool SerializeParams(IByteChunk& chunk) const;
  // Reads values from startPos in index order and sets each (step rounding and clamping; a value
  // that is not a number restores the parameter's default). When the chunk ends before a value,
  // that parameter and those after it keep their values. Then runs OnParamReset with the
  // state-restore reason, also when nothing was read. Returns the position after the last value
  // read, or -1 when the chunk ended early or startPos was negative; bytes after the last
  // parameter are never read.
  int UnserializeParams(const IByteChunk& chunk, int startPos);

private:
  struct Preset
  {
    bool initialized = false;
    std::string name;
    IByteChunk chunk;
  };

  std::string mPluginName;
  std::string mProductName;
  std::string mMfrName;
  std::string mBundleID;
  int mVersion = 0;
  int mUniqueID = 0;
  int mMfrID = 0;
  int mPluginType = 0;
  bool mDoesMIDIIn = false;
  bool mDoesMIDIOut = false;
  bool mDoesMPE = false;
  bool mStateChunks = false;
  bool mHasUI = false;
  std::vector<Preset> mPresets;
};
} // namespace iplug
