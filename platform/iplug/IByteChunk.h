#pragma once
// The kit's growable byte buffer for saved state. Values are appended and read in little-endian
// order; a read of n bytes at position p succeeds when p >= 0 and p + n <= Size() and returns the
// next position, otherwise it returns -1 and leaves the destination alone.
// Host or main thread; appending allocates as the buffer grows.
#include <cstdint>
#include <type_traits>
#include <vector>

namespace iplug
{
class IByteChunk
{
public:
  IByteChunk() = default;

  // Appends the bytes of a trivially copyable value; returns the new size.
  template <class T> int Put(const T* pValue)
  {
    static_assert(std::is_trivially_copyable_v<T>);
    return PutLittleEndian(pValue, static_cast<int>(sizeof(T)));
  }

  // Reads a value at startPos; returns the position after it, or -1 when it is not all there.
  template <class T> int Get(T* pValue, int startPos) const
  {
    static_assert(std::is_trivially_copyable_v<T>);
    return GetLittleEndian(pValue, static_cast<int>(sizeof(T)), startPos);
  }

  // Raw bytes, copied as they are.
  int PutBytes(const void* pData, int nBytes);
  int GetBytes(void* pData, int nBytes, int startPos) const;

  bool IsThere(int pos, int nBytes) const
  {
    return pos >= 0 && nBytes >= 0 &&
           static_cast<int64_t>(pos) + nBytes <= static_cast<int64_t>(mBytes.size());
  }

  void Clear() { mBytes.clear(); }
  int Size() const { return static_cast<int>(mBytes.size()); }
  const uint8_t* GetData() const { return mBytes.data(); }
  uint8_t* GetData() { return mBytes.data(); }

private:
  int PutLittleEndian(const void* pValue, int nBytes);
  int GetLittleEndian(void* pValue, int nBytes, int startPos) const;

  std::vector<uint8_t> mBytes;
};
} // namespace iplug
