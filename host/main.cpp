// quillmere-host: a small host that loads the plug-in bundle through its entry points.
#include "host/Commands.h"
#include "host/EditorCommand.h"
#include <cstdio>
#include <cstring>

namespace
{
// Goes to stdout when help is requested and to stderr after a mistake.
void Usage(FILE* out)
{
  std::fprintf(out, "usage: quillmere-host <command> [options]\n"
                    "\n"
                    "commands:\n"
                    "  scan [BUNDLE]   describe the bundle as the host learns it\n"
                    "  params          list the host parameters of an instance\n"
                    "  render          render an audio file (or a built-in test signal) through the plug-in\n"
                    "  editor          open the plug-in's editor\n"
                    "\n"
                    "Every command takes --bundle PATH (default: Quillmere.aaxplugin beside this program)\n"
                    "and --help.\n");
}
} // namespace

// Picks the command by its exact name and returns that command's result as the exit code. A
// missing or unknown command gives 2, the same code the scan command uses for wrong arguments.
int main(int argc, char** argv)
{
  if (argc < 2)
  {
    Usage(stderr);
    return 2;
  }
  const char* command = argv[1];
  if (!std::strcmp(command, "--help") || !std::strcmp(command, "-h") || !std::strcmp(command, "help"))
  {
    Usage(stdout);
    return 0;
  }
  // Program name and command are dropped, so a command's own arguments start at index 0:
  // "quillmere-host scan --bundle X" passes argc 2 with "--bundle" first. With no further
  // arguments argc is 0.
  if (!std::strcmp(command, "scan")) return host::RunScanCommand(argc - 2, argv + 2);
  if (!std::strcmp(command, "params")) return host::RunParamsCommand(argc - 2, argv + 2);
  if (!std::strcmp(command, "render")) return host::RunRenderCommand(argc - 2, argv + 2);
  if (!std::strcmp(command, "editor")) return RunEditorCommand(argc - 2, argv + 2);
  std::fprintf(stderr, "quillmere-host: unknown command '%s'\n", command);
  Usage(stderr);
  return 2;
}
