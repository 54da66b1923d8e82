#include "plugin/Quillmere.h"

// Pass-through until the processing chain is in place.
void Quillmere::ProcessBlock(double** inputs, double** outputs, int nFrames)
{
  const int n = NChannelsConnected(iplug::kOutput);
  for (int c = 0; c < n; ++c)
    for (int j = 0; j < nFrames; ++j) outputs[c][j] = inputs[c][j];
  const int latency = mainBypass * dryDelayLength;
  if (latency != GetLatency()) SetLatency(latency);
}
