#pragma once
// The host tool's subcommands. Each takes the arguments after its name and returns the exit status.
namespace host
{
int RunScanCommand(int argc, char** argv);
int RunParamsCommand(int argc, char** argv);
int RunRenderCommand(int argc, char** argv);

// The name of a result code ("AAX_ERROR_NULL_OBJECT"), or "unknown result".
const char* ResultName(int result);
// "1.1.0" from a packed version.
void VersionText(unsigned packed, char* text, int size);
} // namespace host
