#include "plugin/Quillmere.h"

#include "dsp/BiquadCascade.h"
#include "dsp/CpuDispatch.h"
#include "dsp/HalfbandBlock.h"
#include "dsp/TanhBlock.h"

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>

// The chain runs stage by stage over chunks of a block (pre sections, saturator, post sections,
// equaliser, decimator, mix) instead of frame by frame. Every stage keeps its own state and every
// smoother belongs to one stage, so each value is computed from the same operands in the same
// order as in the frame-by-frame chain; the results are identical bit for bit. The cached values
// are read once per block, so a change made by another thread mid-block counts from the next one.

namespace
{
constexpr double kBandCentres[Quillmere::kNumBands] = {31, 63, 125, 250, 500, 1000, 2000, 4000, 8000, 16000};
constexpr int kChunk = 128; // frames per pass; the working buffers live on the stack

// A band at or above half its section's rate (the top bands at low host rates) would give an
// unstable section; it is held just below half the rate, where a 0 dB section is still flat.
double HeldFc(double Fc)
{
  return Fc >= 0.5 ? 0.49 : Fc;
}

// One bad sample from a host or a file must not silence the instance for good.
double Finite(double x)
{
  return std::isfinite(x) ? x : 0.0;
}

constexpr std::uint64_t kExponent = 0x7FF0000000000000ull;

bool SameBits(double a, double b)
{
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// Equal inputs give equal coefficients, so an unchanged section is not recomputed. The three
// comparisons are folded into one test: a steady block makes sixty of them.
void SetPeak(Biquad& s, double Fc, double Q, double gain)
{
  const std::uint64_t differ =
      (std::bit_cast<std::uint64_t>(s.Fc) ^ std::bit_cast<std::uint64_t>(Fc)) |
      (std::bit_cast<std::uint64_t>(s.Q) ^ std::bit_cast<std::uint64_t>(Q)) |
      (std::bit_cast<std::uint64_t>(s.peakGain) ^ std::bit_cast<std::uint64_t>(gain));
  if (s.type == kPeak && differ == 0) [[likely]]
    return;
  s.setBiquad(kPeak, Fc, Q, gain);
}

// Two steps of a smoother toward one target. A step is a function of the target, the state and
// the coefficients alone, so a first step that leaves the state as it was makes the second the same.
void TwoSteps(ParamSmoother& s, double target, double& first, double& second)
{
  const double before = s.state;
  first = s.process(target);
  second = SameBits(first, before) ? first : s.process(target);
}

// `count` steps of a smoother toward a fixed target into v. A smoother whose step returns its
// own state returns it at every later step too, so a settled one is only copied. One copy of
// the code serves the four callers: a short block runs through all of it once.
[[gnu::noinline]] void Steps(ParamSmoother& s, double target, double* v, int count)
{
  ParamSmoother probe = s;
  if (SameBits(probe.process(target), s.state))
  {
    for (int i = 0; i < count; ++i) v[i] = s.state;
    return;
  }
  for (int i = 0; i < count; ++i) v[i] = s.process(target);
}

// As Steps, for four uses in turn: a[i], b[i], c[i], d[i] are steps 4i ... 4i + 3.
void Steps4(ParamSmoother& s, double target, double* a, double* b, double* c, double* d, int count)
{
  ParamSmoother probe = s;
  if (SameBits(probe.process(target), s.state))
  {
    for (int i = 0; i < count; ++i) a[i] = b[i] = c[i] = d[i] = s.state;
    return;
  }
  for (int i = 0; i < count; ++i)
  {
    a[i] = s.process(target);
    b[i] = s.process(target);
    c[i] = s.process(target);
    d[i] = s.process(target);
  }
}

// One channel's saturator input: the samples, and the smoothed gains that drive and divide them.
struct SaturatorRun
{
  const double* x;
  const double* drive;
  const double* divide;
  double* out;
};

// out[i] = t(x[i] * drive[i]) / divide[i] with t(s) = tanh(s) - (0.01 tanh(s^3) - 0.01 tanh(s^4)),
// for both channels. The arithmetic around the library calls runs in loops of its own so that it
// vectorises, and one call of the tanh lanes takes all six runs of arguments.
void SaturateBlock(const SaturatorRun (&runs)[2], int count)
{
  alignas(32) double t[6 * 2 * kChunk]; // s, s^3 and s^4 of each channel, count values each
  for (int c = 0; c < 2; ++c)
  {
    double* s = t + 3 * c * count;
    double* s3 = s + count;
    double* s4 = s3 + count;
    for (int i = 0; i < count; ++i)
    {
      s[i] = runs[c].x[i] * runs[c].drive[i];
      s3[i] = (s[i] * s[i]) * s[i];
      s4[i] = s3[i] * s[i];
    }
  }
  // The array is filled up to 6 count above; some builds cannot see that through the call.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
  libraryTanhBlock(t, t, 6 * count);
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
  for (int c = 0; c < 2; ++c)
  {
    const double* s = t + 3 * c * count;
    const double* s3 = s + count;
    const double* s4 = s3 + count;
    for (int i = 0; i < count; ++i)
      runs[c].out[i] = (s[i] - (0.01 * s3[i] - 0.01 * s4[i])) / runs[c].divide[i];
  }
}

// The sign bit is set when v is an infinity or a NaN: adding one to the exponent field carries
// into it only when every exponent bit is set. Or-ed over a history, the loops vectorise, four
// values a step where the processor allows.
[[gnu::always_inline]] inline std::uint64_t NonFiniteCarry(double v)
{
  return (std::bit_cast<std::uint64_t>(v) & kExponent) + 0x0010000000000000ull;
}

// Bit c set when channel c's half-band histories hold a value that is not finite among their
// latest upNew (oversampling filters) and eqNew (equaliser's decimator) entries, and for the
// oversampling filters, in the held output. Every history in one loop or two.
[[gnu::always_inline]] inline int RecentNonFinite(const Quillmere& q, bool oversampled, int upNew, int eqNew)
{
  std::uint64_t left = 0, right = 0;
  if (oversampled)
  {
    const double *upL = q.interpolatorL.history, *upR = q.interpolatorR.history;
    const double *downL = q.decimatorL.history, *downR = q.decimatorR.history;
    for (int i = 0; i < upNew; ++i)
    {
      left |= NonFiniteCarry(upL[i]) | NonFiniteCarry(downL[i]);
      right |= NonFiniteCarry(upR[i]) | NonFiniteCarry(downR[i]);
    }
    left |= NonFiniteCarry(q.osHeldOutL);
    right |= NonFiniteCarry(q.osHeldOutR);
  }
  const double *eqL = q.eqDecimatorL.history, *eqR = q.eqDecimatorR.history;
  for (int i = 0; i < eqNew; ++i)
  {
    left |= NonFiniteCarry(eqL[i]);
    right |= NonFiniteCarry(eqR[i]);
  }
  return static_cast<int>(left >> 63) | static_cast<int>(right >> 63) << 1;
}
__attribute__((target("avx2"))) int RecentNonFiniteAvx2(const Quillmere& q, bool oversampled, int upNew,
                                                        int eqNew)
{
  return RecentNonFinite(q, oversampled, upNew, eqNew);
}

// Channel c's sections and half-band histories from silence. Rare, so kept out of the render
// path's code.
[[gnu::cold, gnu::noinline]] void ClearChannel(Quillmere& q, int c)
{
  Biquad* banks[] = {q.satPreFilters, q.satPostFilters, q.eqFilters};
  for (int k = 0; k < Quillmere::kNumBands; ++k)
    for (Biquad* bank : banks) bank[2 * k + c].z1 = bank[2 * k + c].z2 = 0.0;
  for (double& v : (c == 0 ? q.interpolatorL : q.interpolatorR).history) v = 0.0;
  for (double& v : (c == 0 ? q.decimatorL : q.decimatorR).history) v = 0.0;
  for (double& v : (c == 0 ? q.eqDecimatorL : q.eqDecimatorR).history) v = 0.0;
  (c == 0 ? q.osHeldOutL : q.osHeldOutR) = 0.0;
}

// A value that is not finite can still arise inside the chain (a finite input beyond single
// precision, say); it would ring in the sections for good, so the affected channel's sections
// and half-band histories start again from silence. `sections` flags the channels whose sections
// the cascades left holding one. Only the history entries written in this block (the latest
// `calls` of them) are scanned: those before were left finite by earlier blocks. The
// oversampling filters change only in blocks that oversample.
void ClearNonFiniteState(Quillmere& q, bool oversampled, int calls, int sections)
{
  const int upNew = calls < 129 ? calls : 129, eqNew = calls < 65 ? calls : 65;
  const int histories = activeKernelIsa() == KernelIsa::kAvx2
                            ? RecentNonFiniteAvx2(q, oversampled, upNew, eqNew)
                            : RecentNonFinite(q, oversampled, upNew, eqNew);
  for (int c = 0; c < 2; ++c)
    if (((sections | histories) >> c & 1) != 0) ClearChannel(q, c);
}

using v4d = double __attribute__((vector_size(32)));
using v4u = std::uint64_t __attribute__((vector_size(32)));
// The vector helpers are internal and always inlined, so the vector-argument ABI note does not apply.
#pragma GCC diagnostic ignored "-Wpsabi"

static_assert(offsetof(Biquad, Q) == offsetof(Biquad, Fc) + 8 &&
              offsetof(Biquad, peakGain) == offsetof(Biquad, Fc) + 16 &&
              offsetof(Biquad, Fc) + 32 <= sizeof(Biquad));

[[gnu::always_inline]] inline v4u Bits(v4d v)
{
  return reinterpret_cast<v4u>(v);
}

// Bits in which a section's Fc, Q and peakGain differ from `expected`; the fourth lane (the state
// z1 that follows them) is masked off by the caller.
[[gnu::always_inline]] inline v4u PeakFieldsDiffer(const Biquad& s, v4u expected)
{
  v4u fields;
  __builtin_memcpy(&fields, &s.Fc, sizeof fields);
  return fields ^ expected;
}

// The block's own values: the bands' Fc, and the equaliser's gains (read once) and Q.
struct BandValues
{
  double Fc[Quillmere::kNumBands], eqGain[Quillmere::kNumBands], eqQ[Quillmere::kNumBands];
};

// Whether this block's update would leave every band smoother and every section as it is: each
// smoother's step returns its own state, so both steps of the block do, and each section already
// holds the peak response it would be given (same type, and the same bits of Fc, Q and gain). The
// update then changes nothing, so it is skipped; nothing is written here. Sixty sections and thirty
// smoothers, compared four doubles at a time with no branch until the end.
[[gnu::always_inline]] inline bool UpdateIsSteady(const Quillmere& q, const BandValues& bands, double pole,
                                                  double inputWeight)
{
  constexpr int kBands = Quillmere::kNumBands;
  const ParamSmoother* banks[3] = {q.satGainSmoothers, q.satCutGainSmoothers, q.eqGainSmoothers};
  const RelaxedAtomic<double>* targets[2] = {q.satGainDb, q.satCutGainDb};
  const Biquad* sections[3] = {q.satPreFilters, q.satPostFilters, q.eqFilters};
  const v4u exponent = {kExponent, kExponent, kExponent, kExponent};

  // The smoothers' steps, four bands at a time (the last four lanes repeat bands 8 and 9), and the
  // gain each section would be given: the step's value, which a settled smoother shares with its state.
  constexpr int kLanes[3][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {8, 9, 8, 9}};
  alignas(32) double gains[3][12];
  v4u steps = {};
#pragma GCC unroll 3
  for (int g = 0; g < 3; ++g)
  {
    const int* k = kLanes[g];
    const v4d on = {static_cast<double>(q.bandBypass[k[0]]), static_cast<double>(q.bandBypass[k[1]]),
                    static_cast<double>(q.bandBypass[k[2]]), static_cast<double>(q.bandBypass[k[3]])};
#pragma GCC unroll 3
    for (int b = 0; b < 3; ++b)
    {
      const ParamSmoother* bank = banks[b];
      const v4d state = {bank[k[0]].state, bank[k[1]].state, bank[k[2]].state, bank[k[3]].state};
      const v4d target =
          b == 2 ? v4d{bands.eqGain[k[0]], bands.eqGain[k[1]], bands.eqGain[k[2]], bands.eqGain[k[3]]}
                 : v4d{targets[b][k[0]].load(), targets[b][k[1]].load(), targets[b][k[2]].load(),
                       targets[b][k[3]].load()};
      // The step of ParamSmoother::process, not stored: a zero or subnormal result becomes +0.0.
      const v4u v = Bits(inputWeight * target + pole * state);
      const v4u tiny = (v & exponent) == 0;
      steps |= (v & ~tiny) ^ Bits(state);
      const v4d gain = on * state;
      __builtin_memcpy(&gains[b][4 * g], &gain, sizeof gain);
    }
  }

  // Each section's Fc, Q and gain against what it would be given; its type by and and or.
  v4u fields = {};
  int typesAnd = kPeak, typesOr = kPeak;
  for (int k = 0; k < kBands; ++k)
  {
    const double satFc = HeldFc(bands.Fc[k]), eqFc = HeldFc(bands.Fc[k] * 0.5);
#pragma GCC unroll 3
    for (int b = 0; b < 3; ++b)
    {
      const double gain = gains[b][k];
      const v4d expected = {b == 2 ? eqFc : satFc, b == 2 ? bands.eqQ[k] : 0.4, gain, gain};
      const Biquad& left = sections[b][2 * k];
      const Biquad& right = sections[b][2 * k + 1];
      fields |= PeakFieldsDiffer(left, Bits(expected)) | PeakFieldsDiffer(right, Bits(expected));
      typesAnd &= left.type & right.type;
      typesOr |= left.type | right.type;
    }
  }
  // The fourth lane of `fields` compared z1, which plays no part.
  const v4u all = steps | (fields & v4u{~0ull, ~0ull, ~0ull, 0});
  const v4u halves = all | __builtin_shufflevector(all, all, 2, 3, 0, 1);
  return (halves[0] | halves[1]) == 0 && typesAnd == kPeak && typesOr == kPeak;
}
[[gnu::noinline]] bool UpdateIsSteadyGeneric(const Quillmere& q, const BandValues& bands, double pole,
                                             double inputWeight)
{
  return UpdateIsSteady(q, bands, pole, inputWeight);
}
__attribute__((target("avx2"))) bool UpdateIsSteadyAvx2(const Quillmere& q, const BandValues& bands,
                                                        double pole, double inputWeight)
{
  return UpdateIsSteady(q, bands, pole, inputWeight);
}

// The cached values of one block.
struct BlockValues
{
  double inputGain, outputGain, mix;
  int oversampleFactor, dryDelayLength;
};

// The sample chain over frames [0, n) of one chunk, n <= kChunk. Returns the channels whose
// sections hold a value that is not finite afterwards (bit 0 left, bit 1 right).
int ProcessChunk(Quillmere& q, const BlockValues& v, const double* inL, const double* inR, double* outL,
                 double* outR, int n)
{
  alignas(32) double xL[kChunk], xR[kChunk], offsetE[kChunk];
  alignas(32) float preInL[kChunk], preInR[kChunk], preL[kChunk], preR[kChunk];
  alignas(32) double satL[kChunk], satR[kChunk];
  alignas(32) float twiceL[2 * kChunk], twiceR[2 * kChunk];

  // Inputs and the alternating offset: frame j adds e_j = -d_j to the input before the sections.
  for (int j = 0; j < n; ++j)
  {
    const double d = q.denormalOffset;
    q.denormalOffset = -d;
    offsetE[j] = q.denormalOffset;
    xL[j] = Finite(inL[j]);
    xR[j] = Finite(inR[j]);
    preInL[j] = static_cast<float>(xL[j] - d);
    preInR[j] = static_cast<float>(xR[j] - d);
  }
  int sections = processCascade(q.satPreFilters, preInL, preInR, preL, preR, n);

  // Saturator. "Oversample" gives a factor of 0 or 2. While it is 2 the factor smoother's z is at
  // least 2 x inputWeight, never 0.0, so every frame takes the oversampled pair.
  const double factorTarget = static_cast<double>(v.oversampleFactor);
  double z[kChunk];
  if (v.oversampleFactor > 0)
  {
    alignas(32) double upL[2 * kChunk], upR[2 * kChunk], uL[2 * kChunk], uR[2 * kChunk];
    for (int j = 0; j < n; ++j)
    {
      upL[2 * j] = preL[j];
      upR[2 * j] = preR[j];
      upL[2 * j + 1] = upR[2 * j + 1] = 0.0; // zero-stuffing
    }
    processOSAABlock(q.interpolatorL, upL, uL, 2 * n, 1);
    processOSAABlock(q.interpolatorR, upR, uR, 2 * n, 1);
    alignas(32) double g1[2 * kChunk], g2[2 * kChunk], g3[2 * kChunk], g4[2 * kChunk];
    Steps4(q.inputGainSmoother, v.inputGain, g1, g2, g3, g4, 2 * n);
    for (int i = 0; i < 2 * n; ++i)
    {
      uL[i] = uL[i] + uL[i]; // restores the level the zero-stuffing halves
      uR[i] = uR[i] + uR[i];
    }
    // The decimators' inputs go where the interpolators' came from.
    double* downL = upL;
    double* downR = upR;
    SaturateBlock({{uL, g1, g2, downL}, {uR, g3, g4, downR}}, 2 * n);
    processOSAABlock(q.decimatorL, downL, satL, 2 * n, 2);
    processOSAABlock(q.decimatorR, downR, satR, 2 * n, 2);
    q.osHeldOutL = satL[n - 1];
    q.osHeldOutR = satR[n - 1];
    Steps(q.osFactorSmoother, factorTarget, z, n);
  }
  else
  {
    // Also while z still decays after "Oversample" went off: the switch-off takes effect at once
    // instead of holding the last oversampled pair.
    Steps(q.osFactorSmoother, factorTarget, z, n);
    alignas(32) double g1[kChunk], g2[kChunk], g3[kChunk], g4[kChunk], wideL[kChunk], wideR[kChunk];
    Steps4(q.inputGainSmoother, v.inputGain, g1, g2, g3, g4, n);
    for (int j = 0; j < n; ++j)
    {
      wideL[j] = preL[j];
      wideR[j] = preR[j];
    }
    SaturateBlock({{wideL, g1, g2, satL}, {wideR, g3, g4, satR}}, n);
  }

  // Post sections, then the equaliser at twice the rate: the frame's sample, then a stuffed zero.
  float* postInL = preInL;
  float* postInR = preInR;
  for (int j = 0; j < n; ++j)
  {
    postInL[j] = static_cast<float>(satL[j]);
    postInR[j] = static_cast<float>(satR[j]);
  }
  float* postL = preL;
  float* postR = preR;
  sections |= processCascade(q.satPostFilters, postInL, postInR, postL, postR, n);
  for (int j = 0; j < n; ++j)
  {
    twiceL[2 * j] = postL[j];
    twiceR[2 * j] = postR[j];
    twiceL[2 * j + 1] = twiceR[2 * j + 1] = 0.0f;
  }
  sections |= processCascade(q.eqFilters, twiceL, twiceR, twiceL, twiceR, 2 * n);

  alignas(32) double aL[kChunk], bL[kChunk], aR[kChunk], bR[kChunk];
  for (int j = 0; j < n; ++j)
  {
    aL[j] = twiceL[2 * j];
    bL[j] = twiceL[2 * j + 1];
    aR[j] = twiceR[2 * j];
    bR[j] = twiceR[2 * j + 1];
  }
  double* wetL = satL;
  double* wetR = satR;
  processOSEQBlock(q.eqDecimatorL, aL, bL, wetL, n);
  processOSEQBlock(q.eqDecimatorR, aR, bR, wetR, n);

  // Dry path, mix and output gain, with the smoothers' steps in the order m1 o1 m2 m3 o2 m4.
  double m[4 * kChunk], o[2 * kChunk];
  Steps(q.mixSmoother, v.mix, m, 4 * n);
  Steps(q.outputGainSmoother, v.outputGain, o, 2 * n);
  for (int j = 0; j < n; ++j)
  {
    const double dryL = q.dryDelayL.dl(xL[j], v.dryDelayLength);
    const double dryR = q.dryDelayR.dl(xR[j], v.dryDelayLength);
    const double* mj = m + 4 * j;
    const double* oj = o + 2 * j;
    outL[j] = ((wetL[j] * mj[0]) * oj[0] + dryL * (1.0 - mj[1])) - offsetE[j];
    outR[j] = ((wetR[j] * mj[2]) * oj[1] + dryR * (1.0 - mj[3])) - offsetE[j];
  }
  return sections;
}
} // namespace

void Quillmere::ProcessBlock(double** inputs, double** outputs, int nFrames)
{
  const double fs = GetSampleRate();

  // Block update: smoother coefficients, then the sixty sections from the smoothed gains.
  ParamSmoother rate;
  rate.setSampleRate(fs);
  for (ParamSmoother* s : {&inputGainSmoother, &outputGainSmoother, &mixSmoother})
  {
    s->pole = rate.pole;
    s->inputWeight = rate.inputWeight;
  }
  for (ParamSmoother* bank : {satGainSmoothers, satCutGainSmoothers, eqGainSmoothers})
    for (int k = 0; k < kNumBands; ++k)
    {
      bank[k].pole = rate.pole;
      bank[k].inputWeight = rate.inputWeight;
    }
  BandValues bands;
  for (int k = 0; k < kNumBands; ++k) bands.Fc[k] = kBandCentres[k] / fs; // whole vectors of divisions
  for (int k = 0; k < kNumBands; ++k) bands.eqGain[k] = eqGainDb[k];
  // Q = g / 12 + 0.05 above 0 dB and g / -12 + 0.05 at or below, which is |g / 12| + 0.05: a
  // quotient by -12 is the negated quotient by 12. A NaN gain keeps the last Q.
  for (int k = 0; k < kNumBands; ++k)
  {
    const double g = bands.eqGain[k];
    bands.eqQ[k] = g == g ? std::fabs(g / 12.0) + 0.05 : eqQ[k];
  }
  for (int k = 0; k < kNumBands; ++k) eqQ[k] = bands.eqQ[k];
  const bool steady = activeKernelIsa() == KernelIsa::kAvx2
                          ? UpdateIsSteadyAvx2(*this, bands, rate.pole, rate.inputWeight)
                          : UpdateIsSteadyGeneric(*this, bands, rate.pole, rate.inputWeight);
  for (int k = 0; !steady && k < kNumBands; ++k)
  {
    const double on = bandBypass[k];
    const double satFc = HeldFc(bands.Fc[k]), eqFc = HeldFc(bands.Fc[k] * 0.5);
    double first, second;
    TwoSteps(satGainSmoothers[k], satGainDb[k], first, second);
    SetPeak(satPreFilters[2 * k], satFc, 0.4, on * first);
    SetPeak(satPreFilters[2 * k + 1], satFc, 0.4, on * second);
    TwoSteps(satCutGainSmoothers[k], satCutGainDb[k], first, second);
    SetPeak(satPostFilters[2 * k], satFc, 0.4, on * first);
    SetPeak(satPostFilters[2 * k + 1], satFc, 0.4, on * second);
    TwoSteps(eqGainSmoothers[k], bands.eqGain[k], first, second);
    SetPeak(eqFilters[2 * k], eqFc, eqQ[k], on * first);
    SetPeak(eqFilters[2 * k + 1], eqFc, eqQ[k], on * second);
  }

  if (mainBypass == 0)
  {
    const int n = NChannelsConnected(iplug::kOutput);
    for (int c = 0; c < n; ++c)
      for (int j = 0; j < nFrames; ++j) outputs[c][j] = inputs[c][j];
  }
  else if (nFrames > 0)
  {
    // The oversampling-factor smoother gets the rate's coefficients at every frame; they are the
    // same values all block long.
    osFactorSmoother.pole = rate.pole;
    osFactorSmoother.inputWeight = rate.inputWeight;
    const BlockValues v{inputGain, outputGain, mix, oversampleFactor, dryDelayLength};
    int sections = 0; // as the last chunk leaves them
    for (int start = 0; start < nFrames; start += kChunk)
    {
      const int n = nFrames - start < kChunk ? nFrames - start : kChunk;
      sections = ProcessChunk(*this, v, inputs[0] + start, inputs[1] + start, outputs[0] + start,
                              outputs[1] + start, n);
    }
    // Twice-rate calls per block: the interpolators' and decimators', and two entries per call
    // of the equaliser's decimator.
    ClearNonFiniteState(*this, v.oversampleFactor > 0, nFrames < 65 ? 2 * nFrames : 130, sections);
  }

  const int latency = mainBypass * dryDelayLength;
  if (latency != GetLatency()) SetLatency(latency);
}
