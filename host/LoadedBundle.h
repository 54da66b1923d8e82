#pragma once
// A plug-in bundle loaded the way a host loads it: the library named by the bundle's
// information file is opened with dlopen and used only through its exported entry points.
// Main thread; allocates.
#include "AAX_Exports.h"
#include "host/DescriptionRecorder.h"
#include "host/HostServices.h"
#include <string>

namespace host
{

struct BundleInfo
{
  std::string identifier;
  std::string version;
  std::string executable; // file name inside Contents/
  std::string name;
};

class LoadedBundle
{
public:
  LoadedBundle() = default;
  LoadedBundle(const LoadedBundle&) = delete;
  LoadedBundle& operator=(const LoadedBundle&) = delete;
  // Shuts the bundle down; the library stays mapped while it still has live objects.
  ~LoadedBundle();

  // Reads Contents/Info, opens the library, finds the seven entry points and calls ACFStartup
  // with this host's services. False with a message naming the bundle or the missing symbol.
  bool Open(const std::string& bundlePath, std::string& error);
  // ACFRegisterPlugin into the given collection, with its log attached to the services.
  AAX_Result Register(RecordingCollection& collection);
  // True when ACFCanUnloadNow says no object of the bundle is alive.
  bool CanUnloadNow() const;
  uint64_t SDKVersion() const;

  const BundleInfo& Info() const { return mInfo; }
  const std::string& LibraryPath() const { return mLibraryPath; }
  HostServices& Services() { return mServices; }

  // Quillmere.aaxplugin beside the running executable.
  static std::string DefaultBundlePath();
  static bool ReadInfo(const std::string& bundlePath, BundleInfo& info, std::string& error);

private:
  void* mHandle = nullptr;
  bool mStarted = false;
  BundleInfo mInfo;
  std::string mLibraryPath;
  HostServices mServices;
  ACFStartupProc mStartup = nullptr;
  ACFShutdownProc mShutdown = nullptr;
  ACFRegisterPluginProc mRegisterPlugin = nullptr;
  ACFRegisterComponentProc mRegisterComponent = nullptr;
  ACFGetClassFactoryProc mGetClassFactory = nullptr;
  ACFCanUnloadNowProc mCanUnloadNow = nullptr;
  ACFGetSDKVersionProc mGetSDKVersion = nullptr;
};

} // namespace host
