// The saved-state path with arbitrary bytes (0 to 4 KiB): a host restores them as the plug-in's
// chunk, then renders. Nothing may crash; every parameter ends finite and in range; the output of
// a finite input is finite; and what the instance then saves restores to itself unchanged.
#include "PlugChecks.h"

#include <climits>
#include <cstring>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  if (size > 4096) return 0;
  HostDouble host;
  FUZZ_CHECK(host.CreateAndInitialize(), "no instance");

  const std::vector<uint8_t> bytes(data, data + size);
  bool equal = true;
  AAX_SPlugInChunk record;
  record.mChunkID = Quillmere::kUniqueID;
  record.mSize = static_cast<uint32_t>(size);
  record.mData = const_cast<uint8_t*>(bytes.data());
  FUZZ_CHECK(host.Effect()->CompareActiveChunk(&record, &equal) == AAX_SUCCESS, "compare refused");

  // A chunk under another identifier is refused and changes nothing.
  const std::vector<uint8_t> before = host.SaveChunk();
  FUZZ_CHECK(host.RestoreChunk(bytes, Quillmere::kUniqueID ^ 1u) == AAX_ERROR_INVALID_CHUNK_ID,
             "wrong id taken");
  FUZZ_CHECK(host.SaveChunk() == before, "a refused chunk changed the state");

  FUZZ_CHECK(host.RestoreChunk(bytes) == AAX_SUCCESS, "restore refused");
  fuzz::CheckParameters(host);
  const Quillmere& plug = host.Plug();
  const float scale = plug.RememberedScale();
  FUZZ_CHECK(plug.RememberedWidth() >= 0 && plug.RememberedHeight() >= 0 && std::isfinite(scale) &&
                 scale >= 0.f,
             "editor state %d x %d at %g", plug.RememberedWidth(), plug.RememberedHeight(), double(scale));

  const std::vector<uint8_t> saved = host.SaveChunk();
  FUZZ_CHECK(!saved.empty(), "nothing saved");
  fuzz::RenderFiniteAndCheck(host, 256, 3);

  // No data lost: the saved state restores to the same state.
  FUZZ_CHECK(host.RestoreChunk(saved) == AAX_SUCCESS, "saved chunk refused");
  FUZZ_CHECK(host.SaveChunk() == saved, "a saved chunk does not restore to itself");
  record.mSize = static_cast<uint32_t>(saved.size());
  record.mData = const_cast<uint8_t*>(saved.data());
  FUZZ_CHECK(host.Effect()->CompareActiveChunk(&record, &equal) == AAX_SUCCESS && equal,
             "the active state differs from what it saved");

  // The plug-in's reader straight, at positions a caller might hand it: it reads within the
  // chunk or reports that a field was missing, and every parameter stays in range.
  iplug::IByteChunk chunk;
  chunk.PutBytes(bytes.data(), static_cast<int>(bytes.size()));
  const int n = static_cast<int>(size);
  for (const int start : {-1, 1, 7, n / 2, n - 1, n, n + 8, INT_MAX - 4})
  {
    const int end = host.Plug().UnserializeState(chunk, start);
    FUZZ_CHECK(end == -1 || (end >= start && end <= n), "read from %d of %d bytes ended at %d", start, n,
               end);
    fuzz::CheckParameters(host);
  }
  return 0;
}
