#pragma once

#include "dsp/Biquad.h"

// Block form of two ten-section cascades (sections[2k + c] is band k of channel c, the plug-in's
// layout): outL/outR receive what feeding inL/inR sample by sample through process() of
// sections 0, 2, ..., 18 (left) and 1, 3, ..., 19 (right) would give, bit for bit, and the
// sections' z1/z2 end where that would leave them.
//
// Why it is exact: it runs as a wavefront. At time step t, lane 2k + c steps section 2k + c on
// sample t - k, taking the single-precision output that lane 2k - 2 + c produced at step t - 1.
// Each lane does the plain step's arithmetic in the plain order on the same values; only the
// order in which independent sections advance changes. Lanes outside their sample range are
// masked for the first and last nine steps, so no latency is added.
//
// Each output buffer is either its input buffer (in place) or apart from every other buffer: the
// loop may write a sample one frame ahead into outL before its own value lands there.
//
// Returns which channels' sections hold a value that is not finite when it returns (bit 0 left,
// bit 1 right), from the states still in registers.
int processCascade(Biquad* sections, const float* inL, const float* inR, float* outL, float* outR,
                   int nFrames) noexcept;
