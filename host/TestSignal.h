#pragma once
// The render command's built-in input: a few seconds of stereo at 48 kHz that show what the
// effect does (a slow sweep through the bands, then a chord with some noise).
#include "host/AudioFile.h"

namespace host
{
Audio MakeTestSignal();
} // namespace host
