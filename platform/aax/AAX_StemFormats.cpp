/*
 * Looks the format up in a table indexed directly by channel count, so the range test has to
 * precede the access. Counts 11 to 15 pass that test but still give AAX_eStemFormat_None, as 0 and
 * 17 do.
 */
#include "AAX_StemFormats.h"

namespace
{
constexpr AAX_EStemFormat kFormats[17] = {
    AAX_eStemFormat_None, // 0
    0x00000001u,          // 1 mono
    0x00010002u,          // 2 stereo
    0x00020003u,          // 3
    0x000E0004u,          // 4
    0x00050005u,          // 5
    0x00060006u,          // 6
    0x000B0007u,          // 7
    0x000C0008u,          // 8
    0x00120009u,          // 9
    0x000D000Au,          // 10
    AAX_eStemFormat_None, // 11
    AAX_eStemFormat_None, // 12
    AAX_eStemFormat_None, // 13
    AAX_eStemFormat_None, // 14
    AAX_eStemFormat_None, // 15
    0x00130010u,          // 16
};
}

AAX_EStemFormat AAX_StemFormatForChannels(int channels)
{
  if (channels < 1 || channels > 16) return AAX_eStemFormat_None;
  return kFormats[channels];
}
