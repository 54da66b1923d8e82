#pragma once
// The kit's construction records. The plug-in fills a Config as a temporary and hands it to the
// kit's constructors, which copy what they keep; the texts need only live during construction.

namespace iplug
{
struct Config
{
  int nParams = 0;
  int nPresets = 0;
  const char* channelIOStr = "";
  const char* pluginName = "";
  const char* productName = "";
  const char* mfrName = "";
  int vendorVersion = 0; // major * 65536 + minor * 256 + patch
  int uniqueID = 0;      // four-character code; also the state chunk's identifier
  int mfrID = 0;         // four-character code
  int latency = 0;       // samples
  bool plugDoesMidiIn = false;
  bool plugDoesMidiOut = false;
  bool plugDoesMPE = false;
  bool plugDoesChunks = false;
  int plugType = 0; // EIPlugPluginType
  bool plugHasUI = false;
  int plugWidth = 0;
  int plugHeight = 0;
  int plugMinWidth = 0;
  int plugMaxWidth = 0;
  int plugMinHeight = 0;
  int plugMaxHeight = 0;
  bool plugHostResize = false;
  const char* bundleID = "";
};

// Per-instance creation data; this host format carries nothing in it.
struct InstanceInfo
{
};
} // namespace iplug
