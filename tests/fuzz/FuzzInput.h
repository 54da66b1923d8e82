#pragma once
// Reads a fuzz input as a stream of small decisions. Past the end every read gives zero, so any
// prefix of an input is itself a valid, shorter input.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

// A failed check aborts, which both libFuzzer and the corpus replay report as a crash.
#define FUZZ_CHECK(condition, ...)                                                                           \
  do                                                                                                         \
  {                                                                                                          \
    if (!(condition))                                                                                        \
    {                                                                                                        \
      std::fprintf(stderr, "%s:%d: check failed: %s: ", __FILE__, __LINE__, #condition);                     \
      std::fprintf(stderr, __VA_ARGS__);                                                                     \
      std::fputc('\n', stderr);                                                                              \
      std::abort();                                                                                          \
    }                                                                                                        \
  } while (false)

namespace fuzz
{
class FuzzInput
{
public:
  FuzzInput(const uint8_t* data, size_t size) : mData(data), mSize(size) {}

  bool Empty() const { return mPos >= mSize; }
  size_t Remaining() const { return Empty() ? 0 : mSize - mPos; }

  uint8_t Byte() { return Empty() ? 0 : mData[mPos++]; }
  // Little-endian; each read is its own statement, as the order of operands is the compiler's.
  uint16_t U16()
  {
    const unsigned low = Byte();
    return static_cast<uint16_t>(low | (unsigned(Byte()) << 8));
  }
  uint32_t U32()
  {
    const uint32_t low = U16();
    return low | (static_cast<uint32_t>(U16()) << 16);
  }
  bool Bool() { return (Byte() & 1) != 0; }

  // lo ... hi inclusive.
  int Range(int lo, int hi)
  {
    const uint32_t span = static_cast<uint32_t>(hi - lo) + 1u;
    return lo + static_cast<int>((span > 0x10000u ? U32() : U16()) % span);
  }

  template <typename T> T Raw()
  {
    unsigned char bytes[sizeof(T)] = {};
    for (unsigned char& b : bytes) b = Byte();
    T value;
    std::memcpy(&value, bytes, sizeof(T));
    return value;
  }

  // A value a faulty host or file might hand over: mostly ordinary, often at or past an edge.
  double Edgy(double lo, double hi)
  {
    switch (Byte() % 12)
    {
    case 0:
      return std::numeric_limits<double>::quiet_NaN();
    case 1:
      return std::numeric_limits<double>::infinity();
    case 2:
      return -std::numeric_limits<double>::infinity();
    case 3:
      return lo;
    case 4:
      return hi;
    case 5:
      return lo - (hi - lo) * (1 + Byte());
    case 6:
      return hi + (hi - lo) * (1 + Byte());
    case 7:
      return Raw<double>();
    case 8:
      return std::numeric_limits<double>::denorm_min();
    case 9:
      return -0.0;
    default:
      return lo + (hi - lo) * (U16() / 65535.0);
    }
  }

  // Up to maxLength raw bytes, NUL bytes dropped.
  std::string Text(size_t maxLength)
  {
    const size_t length = Byte() % (maxLength + 1);
    std::string text;
    for (size_t i = 0; i < length && !Empty(); ++i)
      if (const char c = static_cast<char>(Byte())) text.push_back(c);
    return text;
  }

private:
  const uint8_t* mData;
  size_t mSize;
  size_t mPos = 0;
};
} // namespace fuzz
