#include "host/EditorCommand.h"
#include <cstdio>

int RunEditorCommand(int, char**)
{
  std::fprintf(stderr, "quillmere-host editor: not available yet\n");
  return 2;
}
