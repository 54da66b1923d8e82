// The kit's byte buffer: little-endian values appended one after the other, reads that fail past
// the end.
#include "IByteChunk.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

TEST(ByteChunk, AppendsLittleEndianValues)
{
  iplug::IByteChunk chunk;
  const int32_t i = 0x01020304;
  const float f = 1.0f;
  const double d = -2.0;
  // Put returns the size after appending, so the results run 4, 8, 16.
  EXPECT_EQ(chunk.Put(&i), 4);
  EXPECT_EQ(chunk.Put(&f), 8);
  EXPECT_EQ(chunk.Put(&d), 16);
  // 1.0f is 0x3F800000 and -2.0 is 0xC000000000000000, each with its lowest byte first.
  const std::vector<uint8_t> expected = {0x04, 0x03, 0x02, 0x01, 0x00, 0x00, 0x80, 0x3F,
                                         0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0};
  EXPECT_EQ(std::vector<uint8_t>(chunk.GetData(), chunk.GetData() + chunk.Size()), expected);

  int32_t i2 = 0;
  float f2 = 0;
  double d2 = 0;
  // Get takes the start position and returns the position after the value, ready for the next
  // read.
  EXPECT_EQ(chunk.Get(&i2, 0), 4);
  EXPECT_EQ(chunk.Get(&f2, 4), 8);
  EXPECT_EQ(chunk.Get(&d2, 8), 16);
  EXPECT_EQ(i2, i);
  EXPECT_EQ(f2, f);
  EXPECT_EQ(d2, d);
}

TEST(ByteChunk, AReadThatIsNotAllThereFails)
{
  iplug::IByteChunk chunk;
  const double d = 1.5;
  chunk.Put(&d);
  chunk.PutBytes("abc", 3); // 11 bytes
  // A double at 3 ends exactly at 11; at 4 it would need a twelfth byte. The positions near
  // INT_MAX would overflow if 8 were simply added.
  const struct
  {
    int pos;
    int expected;
  } cases[] = {{0, 8}, {3, 11}, {4, -1}, {11, -1}, {-1, -1}, {INT_MIN, -1}, {INT_MAX, -1}, {INT_MAX - 4, -1}};
  for (const auto& c : cases)
  {
    double v = 7.0;
    EXPECT_EQ(chunk.Get(&v, c.pos), c.expected) << c.pos;
    // A failed read must leave the target untouched.
    if (c.expected < 0)
    {
      EXPECT_EQ(v, 7.0);
    }
  }
  char bytes[3] = {};
  EXPECT_EQ(chunk.GetBytes(bytes, 3, 8), 11);
  EXPECT_EQ(chunk.GetBytes(bytes, 4, 8), -1);
  // Reading nothing at the very end succeeds; a negative count does not.
  EXPECT_EQ(chunk.GetBytes(bytes, 0, 11), 11);
  EXPECT_EQ(chunk.GetBytes(bytes, -1, 0), -1);
}
