#pragma once
// Stem formats (channel layouts) by channel count. The low 16 bits hold the channel count.
#include "AAX_VController.h"

inline constexpr AAX_EStemFormat AAX_eStemFormat_None = 0xFF9C0000u;
inline constexpr AAX_EStemFormat AAX_eStemFormat_Mono = 0x00000001u;
inline constexpr AAX_EStemFormat AAX_eStemFormat_Stereo = 0x00010002u;

// The stem format for 1 ... 16 channels; AAX_eStemFormat_None for counts without one.
AAX_EStemFormat AAX_StemFormatForChannels(int channels);
// The channel count of a stem format (0 for AAX_eStemFormat_None).
inline int AAX_ChannelsOfStemFormat(AAX_EStemFormat format)
{
  return format == AAX_eStemFormat_None ? 0 : static_cast<int>(format & 0xFFFFu);
}
