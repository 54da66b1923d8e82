/*
 * Reads a saved state chunk and rejects it when it is unreadable, empty or holds a non-finite
 * number. Checks run over whatever part of the expected layout is present, and a wrong length only
 * leads to a warning. The bytes reach the caller unchanged, including any beyond the expected
 * length.
 */
#include "host/StateFile.h"

#include "host/AudioFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace host
{
namespace
{
// 3 * 4 + 45 * 8 = 372.
constexpr size_t kChunkBytes = 372; // editor width, height, scale, then 45 float64 values
}

bool ReadStateFile(const char* who, const std::string& path, std::vector<unsigned char>& data,
                   std::string& error)
{
  if (!ReadWholeFile(path, data, error))
  {
    error = "state file: " + error;
    return false;
  }
  if (data.empty())
  {
    error = "state file '" + path + "' is empty";
    return false;
  }
  if (data.size() >= 12)
  {
    // The scale is the third 4-byte item, hence offset 8. memcpy is used because the bytes need
    // not be aligned for a float.
    float scale;
    std::memcpy(&scale, data.data() + 8, sizeof(scale));
    if (!std::isfinite(scale))
    {
      error = "state file '" + path + "' is damaged: the editor scale is not a number";
      return false;
    }
  }
  // Only complete values inside the chunk are checked. A file of 100 bytes gives i = 0 to 10,
  // since 12 + 80 + 8 = 100; a partial value at the end is passed over.
  for (size_t i = 0; 12 + 8 * i + 8 <= std::min(data.size(), kChunkBytes); ++i)
  {
    double v;
    std::memcpy(&v, data.data() + 12 + 8 * i, sizeof(v));
    if (!std::isfinite(v))
    {
      error = "state file '" + path + "' is damaged: value " + std::to_string(i) + " (parameter \"" +
              std::to_string(i + 1) + "\") is not a number";
      return false;
    }
  }
  if (data.size() < kChunkBytes)
    std::fprintf(stderr,
                 "%s: warning: state file '%s' holds %zu bytes, not %zu; restoring what it holds (later "
                 "parameters keep their values)\n",
                 who, path.c_str(), data.size(), kChunkBytes);
  else if (data.size() > kChunkBytes)
    std::fprintf(stderr,
                 "%s: warning: state file '%s' holds %zu bytes; the %zu after the first %zu are ignored\n",
                 who, path.c_str(), data.size(), data.size() - kChunkBytes, kChunkBytes);
  return true;
}
} // namespace host
