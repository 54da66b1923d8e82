#pragma once

// Delay by a whole number of calls, 1 to 44,100: y[n] = inputScale * x[n - size].
// The length comes with every call; a shorter length wraps to slot 0 at once, a longer one runs on
// through slots not yet rewritten. Sizes above the slot count act as 44,100, so every access stays
// inside the object. The owner's reset rewinds position and output and keeps the slots.

class maxiDelayline
{
public:
  static constexpr int kSlots = 44100;

  double dl(double input, int size) noexcept
  {
    const int n = size > kSlots ? kSlots : size;
    const int i = position < n ? position : 0;
    output = memory[i];
    memory[i] = static_cast<double>(inputScale) * input;
    position = i + 1;
    return output;
  }

  int position = 0;
  double output = 0.0;
  double memory[kSlots] = {};
  float inputScale = 1.0f;
};
