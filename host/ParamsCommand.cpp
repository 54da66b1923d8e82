/*
 * Lists the host parameters of the bundle's first effect as a table on stdout. It opens the
 * bundle, registers it into a collection, creates a mono or stereo instance and initialises it,
 * since the effect may register its parameters only then. Messages about failures go to stderr;
 * the exit code is 2 for a bad argument and 1 when the bundle or the effect fails.
 */
#include "host/Commands.h"
#include "host/HostEffect.h"
#include "host/LoadedBundle.h"
#include <cstdio>
#include <cstring>
#include <string>

namespace host
{

namespace
{
void PrintHelp(FILE* out)
{
  std::fprintf(out, "usage: quillmere-host params [--layout mono|stereo] [--bundle BUNDLE]\n"
                    "\n"
                    "Creates one instance, initialises it at 48000 Hz and lists its host parameters in the\n"
                    "host's order (the host's master bypass first): identifier, name, range, default,\n"
                    "label and kind. Values given to render --set are in these plain units.\n");
}
} // namespace

int RunParamsCommand(int argc, char** argv)
{
  std::string bundlePath, layout = "stereo";
  for (int i = 0; i < argc; ++i)
  {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h")
    {
      PrintHelp(stdout);
      return 0;
    }
    // Tested before the options are told apart, so the branches below can take argv[++i] without a
    // bounds check. An empty value counts as a missing one.
    if ((arg == "--bundle" || arg == "--layout") && (i + 1 >= argc || argv[i + 1][0] == '\0'))
    {
      std::fprintf(stderr, "quillmere-host params: %s needs a value\n", arg.c_str());
      return 2;
    }
    if (arg == "--bundle")
      bundlePath = argv[++i];
    else if (arg == "--layout")
    {
      layout = argv[++i];
      if (layout != "mono" && layout != "stereo")
      {
        std::fprintf(stderr, "quillmere-host params: --layout takes mono or stereo, not '%s'\n",
                     layout.c_str());
        return 2;
      }
    }
    else
    {
      std::fprintf(stderr, "quillmere-host params: unknown argument '%s' (see --help)\n", arg.c_str());
      return 2;
    }
  }

  // Declared before the collection and the effect, so it is destroyed after them: the effect is
  // released before the bundle asks whether it can unload, and the component the effect refers to
  // outlives it.
  LoadedBundle bundle;
  std::string error;
  if (!bundle.Open(bundlePath.empty() ? LoadedBundle::DefaultBundlePath() : bundlePath, error))
  {
    std::fprintf(stderr, "quillmere-host params: %s\n", error.c_str());
    return 1;
  }
  RecordingCollection collection;
  const AAX_Result registered = bundle.Register(collection);
  if (registered != AAX_SUCCESS || collection.effects.empty())
  {
    std::fprintf(stderr, "quillmere-host params: the plug-in's registration failed with %d (%s)\n",
                 registered, ResultName(registered));
    return 1;
  }
  std::unique_ptr<HostEffect> effect =
      HostEffect::Create(*collection.effects.front().second, layout == "mono" ? 1 : 2, error);
  if (!effect)
  {
    std::fprintf(stderr, "quillmere-host params: %s\n", error.c_str());
    return 1;
  }
  const AAX_Result initialized = effect->Initialize(48000.0);
  if (initialized != AAX_SUCCESS)
  {
    std::fprintf(stderr, "quillmere-host params: the plug-in's initialisation failed with %d\n", initialized);
    return 1;
  }
  std::printf("%-13s %-16s %9s %9s %9s  %-5s %s\n", "identifier", "name", "minimum", "maximum", "default",
              "label", "kind");
  // The field widths repeat those of the heading to keep the columns aligned; a longer name is not
  // cut but pushes its row to the right.
  for (const HostParameter& p : effect->Parameters())
    std::printf("%-13s %-16s %9g %9g %9g  %-5s %s\n", p.id.c_str(), p.name.c_str(), p.minimum, p.maximum,
                p.defaultValue, p.label.c_str(), p.continuous ? "continuous" : "stepped");
  return 0;
}

} // namespace host
