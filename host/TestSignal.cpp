/*
 * Builds four seconds of interleaved stereo in memory: a two-second sweep, then a two-second
 * chord. Nothing is random, so repeated calls in one build give the same samples.
 */
#include "host/TestSignal.h"
#include <cmath>
#include <cstdint>
#include <numbers>

namespace host
{

Audio MakeTestSignal()
{
  constexpr int rate = 48000;
  constexpr int sweepFrames = 2 * rate, chordFrames = 2 * rate;
  Audio audio;
  audio.channels = 2;
  audio.sampleRate = rate;
  audio.frames = sweepFrames + chordFrames;
  audio.samples.resize(static_cast<size_t>(audio.frames) * 2);
  const double twoPi = 2.0 * std::numbers::pi;

  // Logarithmic sweep 30 Hz -> 16 kHz; the right channel lags a quarter turn.
  const double f0 = 30.0, f1 = 16000.0, seconds = static_cast<double>(sweepFrames) / rate;
  // Natural log of the frequency ratio, about 6.28 here. Frequency follows f0 * exp(k * t /
  // seconds), so halfway through it is about 693 Hz, the geometric mean of both ends; the phase
  // below is the integral of that.
  const double k = std::log(f1 / f0);
  for (int n = 0; n < sweepFrames; ++n)
  {
    const double t = static_cast<double>(n) / rate;
    const double phase = twoPi * f0 * seconds / k * (std::exp(t / seconds * k) - 1.0);
    // Ramps over 10 ms (480 frames) at both ends to avoid clicks.
    const double fade = std::fmin(1.0, std::fmin(t, seconds - t) / 0.01);
    audio.samples[2 * n] = static_cast<float>(0.25 * fade * std::sin(phase));
    audio.samples[2 * n + 1] = static_cast<float>(0.25 * fade * std::sin(phase - 0.5 * std::numbers::pi));
  }

  // A chord on A2 with a little deterministic noise, fading in and out.
  const double notes[] = {110.0, 164.81, 220.0, 277.18, 329.63};
  uint32_t noise = 0x12345678u;
  for (int n = 0; n < chordFrames; ++n)
  {
    const double t = static_cast<double>(n) / rate;
    const double fade = std::fmin(1.0, std::fmin(t, 2.0 - t) / 0.05);
    double left = 0.0, right = 0.0;
    for (size_t i = 0; i < std::size(notes); ++i)
    {
      left += std::sin(twoPi * notes[i] * t);
      right += std::sin(twoPi * notes[i] * t + 0.3 * static_cast<double>(i));
    }
    // Unsigned overflow wraps by definition. The top 24 bits become a value within 0.02 of zero;
    // with five notes at 0.08 the peak stays within 0.42.
    noise = noise * 1664525u + 1013904223u;
    const double hiss = (static_cast<double>(noise >> 8) / 16777216.0 - 0.5) * 0.04;
    const size_t at = static_cast<size_t>(sweepFrames + n) * 2;
    audio.samples[at] = static_cast<float>(fade * (0.08 * left + hiss));
    audio.samples[at + 1] = static_cast<float>(fade * (0.08 * right + hiss));
  }
  return audio;
}

} // namespace host
