#pragma once
// Reading a saved state chunk from a file, the same way for every command of the host tool.
#include <string>
#include <vector>

namespace host
{
// Reads PATH whole and checks it: an empty file or a non-finite value is an error naming the
// file; a short or long chunk is accepted with a warning on stderr under the command's name
// WHO, because the plug-in restores what a chunk holds.
bool ReadStateFile(const char* who, const std::string& path, std::vector<unsigned char>& data,
                   std::string& error);
} // namespace host
