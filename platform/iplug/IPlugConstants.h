#pragma once
// Enumerations shared by the kit's classes.

namespace iplug
{
// Why a parameter changed; passed with every change the kit delivers to the delegate.
enum EParamSource
{
  kReset = 0,
  kHost = 1,
  kPresetRecall = 2, // state restore
  kUI = 3,           // editor
  kDelegate = 4,
};

// Direction of a bus or channel.
enum ERoute
{
  kInput = 0,
  kOutput = 1,
};

// What kind of plug-in a configuration describes.
enum EIPlugPluginType
{
  kEffect = 0,
  kInstrument = 1,
  kMIDIEffect = 2,
};
} // namespace iplug
