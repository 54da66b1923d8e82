#pragma once
// Where the editor's skin images and font are found. A name is looked for in the resources folder
// of the loaded bundle whose information file names the bundle identifier, then in
// <music folder>/<sub-folder>/Resources, then as an absolute path. Images are tried at several
// scales. Any thread; only reads the file system.
#include <string>
#include <vector>

namespace iplug::igraphics
{

// The scales to try, the target first, then the others of 3, 2, 1 in descending order. Targets
// below 1 count as 1, above 3 as 3.
std::vector<int> ScaleSearchOrder(int targetScale);
// The file name for a scale: the name itself at 1, else "%s@%dx%s" from base name, scale and extension.
std::string ScaledResourceName(const std::string& fileName, int scale);
// Contents/Resources of the bundle that holds modulePath, when its information file names bundleID.
std::string FindBundleResourcesFromPath(const std::string& modulePath, const std::string& bundleID);
// The same for every module loaded in the process, this library's own first; empty when none.
std::string BundleResourcesFolder(const std::string& bundleID);
// $XDG_MUSIC_DIR, else $HOME/Music; empty when neither is set.
std::string UserMusicFolder();
// The first of the three places holding fileName; empty when none does.
std::string LocateResource(const std::string& fileName, const std::string& bundleID,
                           const std::string& sharedSubPath);

} // namespace iplug::igraphics
