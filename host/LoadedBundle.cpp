/*
 * Finds a plug-in bundle on disk, maps its library and keeps the entry points that the rest of the
 * host calls. Open reads the information file for the library's name, resolves the symbols and
 * starts the bundle with this object's services. Register needs a successful Open first. The
 * destructor undoes the steps in reverse, shutdown before unmapping.
 */
#include "host/LoadedBundle.h"
#include <climits>
#include <dlfcn.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace host
{

namespace
{
template <typename Proc>
bool Find(void* handle, const char* name, Proc& proc, const std::string& library, std::string& error)
{
  proc = reinterpret_cast<Proc>(dlsym(handle, name));
  if (!proc)
  {
    error = "'" + library + "' does not export " + name;
    return false;
  }
  return true;
}
} // namespace

LoadedBundle::~LoadedBundle()
{
  // mStarted is set only after ACFStartup succeeds, so a bundle that failed to start gets no
  // shutdown call. The services are a member and outlive this body, so the bundle can still trace
  // while it shuts down.
  if (mStarted && mShutdown) mShutdown();
  // Unmapping code that live objects still point into would crash later, so keep it then.
  if (mHandle && CanUnloadNow()) dlclose(mHandle);
}

std::string LoadedBundle::DefaultBundlePath()
{
  char self[PATH_MAX];
  // readlink writes no terminating zero, so the string below is built from the returned length.
  const ssize_t n = readlink("/proc/self/exe", self, sizeof(self) - 1);
  if (n <= 0) return "Quillmere.aaxplugin";
  std::string dir(self, static_cast<size_t>(n));
  // Keeps the trailing slash: "/opt/q/host" has its last slash at index 6 and is cut to 7
  // characters, "/opt/q/".
  dir.resize(dir.find_last_of('/') + 1);
  return dir + "Quillmere.aaxplugin";
}

bool LoadedBundle::ReadInfo(const std::string& bundlePath, BundleInfo& info, std::string& error)
{
  struct stat st
  {
  };
  if (stat(bundlePath.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
  {
    error = "no plug-in bundle at '" + bundlePath + "' (build it, or name one with --bundle)";
    return false;
  }
  const std::string infoPath = bundlePath + "/Contents/Info";
  std::ifstream file(infoPath);
  if (!file)
  {
    error = "'" + bundlePath + "' is not a plug-in bundle: cannot read '" + infoPath + "'";
    return false;
  }
  info = {};
  std::string line;
  while (std::getline(file, line))
  {
    const size_t eq = line.find('=');
    // The first '=' splits the line, so "name=A=B" gives the value "A=B". Unknown keys are ignored
    // and a repeated key keeps its last value.
    if (line.empty() || line[0] == '#' || eq == std::string::npos) continue;
    const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
    if (key == "identifier")
      info.identifier = value;
    else if (key == "version")
      info.version = value;
    else if (key == "executable")
      info.executable = value;
    else if (key == "name")
      info.name = value;
  }
  // A slash is refused so that the library is looked up directly inside Contents/.
  if (info.executable.empty() || info.executable.find('/') != std::string::npos)
  {
    error = "'" + infoPath + "' names no executable";
    return false;
  }
  return true;
}

bool LoadedBundle::Open(const std::string& bundlePath, std::string& error)
{
  if (mHandle)
  {
    error = "a bundle is already open";
    return false;
  }
  if (!ReadInfo(bundlePath, mInfo, error)) return false;
  mLibraryPath = bundlePath + "/Contents/" + mInfo.executable;
  // RTLD_LOCAL keeps the bundle's symbols out of the host's name space.
  void* handle = dlopen(mLibraryPath.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle)
  {
    const char* why = dlerror();
    error = "cannot load '" + mLibraryPath + "': " + (why ? why : "unknown error");
    return false;
  }
  if (!Find(handle, "ACFStartup", mStartup, mLibraryPath, error) ||
      !Find(handle, "ACFShutdown", mShutdown, mLibraryPath, error) ||
      !Find(handle, "ACFRegisterPlugin", mRegisterPlugin, mLibraryPath, error) ||
      !Find(handle, "ACFRegisterComponent", mRegisterComponent, mLibraryPath, error) ||
      !Find(handle, "ACFGetClassFactory", mGetClassFactory, mLibraryPath, error) ||
      !Find(handle, "ACFCanUnloadNow", mCanUnloadNow, mLibraryPath, error) ||
      !Find(handle, "ACFGetSDKVersion", mGetSDKVersion, mLibraryPath, error))
  {
    dlclose(handle);
    return false;
  }
  // Stored before ACFStartup runs, so that the destructor also unmaps a library whose startup
  // failed.
  mHandle = handle;
  const AAX_Result started = mStartup(&mServices);
  if (started != AAX_SUCCESS)
  {
    error = "'" + mLibraryPath + "': ACFStartup failed with " + std::to_string(started);
    return false;
  }
  mStarted = true;
  return true;
}

AAX_Result LoadedBundle::Register(RecordingCollection& collection)
{
  if (!mRegisterPlugin) return AAX_ERROR_NULL_OBJECT;
  // The log belongs to the caller's collection, which may be destroyed before this bundle, so it
  // is attached for this one call only.
  mServices.AttachLog(&collection.log);
  const AAX_Result result = mRegisterPlugin(&collection);
  mServices.AttachLog(nullptr);
  return result;
}

bool LoadedBundle::CanUnloadNow() const
{
  return !mCanUnloadNow || mCanUnloadNow() == AAX_SUCCESS;
}

uint64_t LoadedBundle::SDKVersion() const
{
  uint64_t version = 0;
  if (mGetSDKVersion) mGetSDKVersion(&version);
  return version;
}

} // namespace host
