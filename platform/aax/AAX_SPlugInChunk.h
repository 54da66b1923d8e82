#pragma once
// The host's record for one state chunk. The host sets mCapacity to the bytes mData can hold;
// the effect fills mSize and mData when saving and reads only those two when restoring.
#include <cstdint>

struct AAX_SPlugInChunk
{
  uint32_t mChunkID = 0;
  uint32_t mSize = 0;     // bytes of data
  uint32_t mCapacity = 0; // bytes mData can hold (host side)
  uint8_t* mData = nullptr;
};
