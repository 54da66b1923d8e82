/*
 * Appends values to a byte vector and reads them back at positions the caller keeps, each read
 * returning where the next one starts. Numbers pass through one little-endian copy in both
 * directions, so saved state moves between machines.
 */
#include "IByteChunk.h"

#include <bit>
#include <cstring>

namespace iplug
{
namespace
{
// On a big-endian machine the whole value is reversed as one unit, which suits single numbers but
// not structs.
void CopyLittleEndian(uint8_t* pDest, const uint8_t* pSrc, int nBytes)
{
  if constexpr (std::endian::native == std::endian::little)
    std::memcpy(pDest, pSrc, static_cast<size_t>(nBytes));
  else
    for (int i = 0; i < nBytes; ++i) pDest[i] = pSrc[nBytes - 1 - i];
}
} // namespace

int IByteChunk::PutBytes(const void* pData, int nBytes)
{
  if (nBytes > 0 && pData)
  {
    const auto* p = static_cast<const uint8_t*>(pData);
    mBytes.insert(mBytes.end(), p, p + nBytes);
  }
  return Size();
}

int IByteChunk::GetBytes(void* pData, int nBytes, int startPos) const
{
  // With 12 bytes held, 4 bytes at position 8 return 12, while at 9 they return -1.
  if (!IsThere(startPos, nBytes) || (nBytes > 0 && !pData)) return -1;
  if (nBytes > 0) std::memcpy(pData, mBytes.data() + startPos, static_cast<size_t>(nBytes));
  return startPos + nBytes;
}

int IByteChunk::PutLittleEndian(const void* pValue, int nBytes)
{
  const size_t at = mBytes.size();
  mBytes.resize(at + static_cast<size_t>(nBytes));
  CopyLittleEndian(mBytes.data() + at, static_cast<const uint8_t*>(pValue), nBytes);
  return Size();
}

int IByteChunk::GetLittleEndian(void* pValue, int nBytes, int startPos) const
{
  if (!IsThere(startPos, nBytes)) return -1;
  CopyLittleEndian(static_cast<uint8_t*>(pValue), mBytes.data() + startPos, nBytes);
  return startPos + nBytes;
}
} // namespace iplug
