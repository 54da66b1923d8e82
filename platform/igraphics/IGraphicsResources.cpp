/*
 * Turns an image or font name into the path of an existing file. The bundle step starts from the
 * paths of the loaded modules, climbs each one to a Contents folder and accepts it only if an
 * information file there names the identifier. Failures come back as empty strings, which callers
 * test before going on to the next place. No result is stored, so each look-up walks the modules
 * and reads the information files again.
 */
#include "IGraphicsResources.h"

#include <dlfcn.h>
#include <link.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace fs = std::filesystem;

namespace iplug::igraphics
{

std::vector<int> ScaleSearchOrder(int targetScale)
{
  const int target = targetScale < 1 ? 1 : (targetScale > 3 ? 3 : targetScale);
  std::vector<int> order{target};
  // Target 2 gives 2, 3, 1; skipping the target keeps a scale from being tried twice.
  for (int s = 3; s >= 1; --s)
    if (s != target) order.push_back(s);
  return order;
}

std::string ScaledResourceName(const std::string& fileName, int scale)
{
  if (scale == 1) return fileName;
  const size_t slash = fileName.find_last_of('/');
  const size_t dot = fileName.find_last_of('.');
  const bool hasExt = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  const std::string base = hasExt ? fileName.substr(0, dot) : fileName;
  const std::string ext = hasExt ? fileName.substr(dot) : std::string();
  return base + "@" + std::to_string(scale) + "x" + ext;
}

namespace
{
bool IsFile(const fs::path& p)
{
  // The error code overload makes an unreadable or missing path answer false instead of throwing.
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

bool IsIdChar(char c)
{
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
         c == '_';
}

// True when the text holds the identifier as a whole word (not as part of a longer identifier).
bool NamesIdentifier(const std::string& text, const std::string& id)
{
  // Searching on after a rejected hit matters: in "a.b.SynthPro a.b.Synth" the identifier
  // "a.b.Synth" fails at the first place and matches at the second.
  for (size_t pos = text.find(id); pos != std::string::npos; pos = text.find(id, pos + 1))
  {
    const bool startOk = pos == 0 || !IsIdChar(text[pos - 1]);
    const size_t end = pos + id.size();
    const bool endOk = end >= text.size() || !IsIdChar(text[end]);
    if (startOk && endOk) return true;
  }
  return false;
}

bool ContentsNamesBundle(const fs::path& contents, const std::string& bundleID)
{
  std::error_code ec;
  // A folder that cannot be opened or read further ends the loop without an exception and counts
  // as no match.
  for (fs::directory_iterator it(contents, ec), end; !ec && it != end; it.increment(ec))
  {
    const std::string name = it->path().filename().string();
    if (name.rfind("Info", 0) != 0 || !IsFile(it->path())) continue;
    std::ifstream in(it->path(), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (NamesIdentifier(text, bundleID)) return true;
  }
  return false;
}

std::string OwnModulePath()
{
  Dl_info info{};
  // The address of a function in this library lets dladdr report the file the library was loaded
  // from.
  if (dladdr(reinterpret_cast<void*>(&BundleResourcesFolder), &info) && info.dli_fname) return info.dli_fname;
  return {};
}

int CollectModule(dl_phdr_info* info, size_t, void* data)
{
  // Entries without a name, such as the main program's, give no path to climb from. Returning 0
  // keeps dl_iterate_phdr going; another value would stop it.
  if (info->dlpi_name && info->dlpi_name[0])
    static_cast<std::vector<std::string>*>(data)->push_back(info->dlpi_name);
  return 0;
}
} // namespace

std::string FindBundleResourcesFromPath(const std::string& modulePath, const std::string& bundleID)
{
  if (modulePath.empty() || bundleID.empty()) return {};
  std::error_code ec;
  fs::path p = fs::weakly_canonical(fs::path(modulePath), ec);
  if (ec) p = fs::path(modulePath);
  // A Contents folder that does not name the identifier is passed over, so a bundle nested in
  // another can still lead to the outer one. The root is its own parent, hence the break below; a
  // relative path ends by becoming empty.
  for (p = p.parent_path(); !p.empty(); p = p.parent_path())
  {
    if (p.filename() == "Contents" && ContentsNamesBundle(p, bundleID)) return (p / "Resources").string();
    if (p == p.root_path()) break;
  }
  return {};
}

std::string BundleResourcesFolder(const std::string& bundleID)
{
  // An empty own path does no harm, since FindBundleResourcesFromPath rejects it.
  std::vector<std::string> modules{OwnModulePath()};
  dl_iterate_phdr(&CollectModule, &modules);
  for (const auto& m : modules)
  {
    const std::string found = FindBundleResourcesFromPath(m, bundleID);
    if (!found.empty()) return found;
  }
  return {};
}

std::string UserMusicFolder()
{
  if (const char* xdg = std::getenv("XDG_MUSIC_DIR"); xdg && xdg[0]) return xdg;
  if (const char* home = std::getenv("HOME"); home && home[0]) return (fs::path(home) / "Music").string();
  return {};
}

std::string LocateResource(const std::string& fileName, const std::string& bundleID,
                           const std::string& sharedSubPath)
{
  if (fileName.empty()) return {};
  const std::string bundle = BundleResourcesFolder(bundleID);
  // Joining an absolute name to a folder yields the absolute name itself, so with a bundle found
  // it is already tested here.
  if (!bundle.empty() && IsFile(fs::path(bundle) / fileName)) return (fs::path(bundle) / fileName).string();
  const std::string music = UserMusicFolder();
  if (!music.empty() && !sharedSubPath.empty())
  {
    const fs::path p = fs::path(music) / sharedSubPath / "Resources" / fileName;
    if (IsFile(p)) return p.string();
  }
  // The leading slash is required so that a relative name is not looked up in the process's
  // working directory.
  if (fileName[0] == '/' && IsFile(fileName)) return fileName;
  return {};
}

} // namespace iplug::igraphics
