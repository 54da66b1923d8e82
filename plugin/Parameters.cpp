/*
 * Describes the parameters in two constant tables and registers them by position. A row's position
 * fixes its parameter index, on which both the ranges in OnParamChange and the order of values in
 * the saved state depend, so moving or inserting a row changes the meaning of both.
 */
#include "plugin/Quillmere.h"

namespace
{
struct DoubleParam
{
  const char* name;
  double defaultVal, minVal, maxVal, step;
  const char* label;
};

// The two texts must be both set or both null, because InitParameters tests only text0 before
// using them.
struct IntParam
{
  const char* name;
  int defaultVal;
  const char* text0; // display texts for 0 and 1, or null
  const char* text1;
};

// Rows 0 to 9 are equaliser gains, 10 to 19 saturator gains, and 20 to 22 Input, Output and Mix.
// OnParamChange takes 10 off the index of "S-125 Hz", row 12, to reach satGainDb[2], the same band
// as "E-125 Hz" in row 2.
constexpr DoubleParam kDoubleParams[] = {
    {"E-31 Hz", 0, -12, 12, 0.1, "dB"},  {"E-63 Hz", 0, -12, 12, 0.1, "dB"},
    {"E-125 Hz", 0, -12, 12, 0.1, "dB"}, {"E-250 Hz", 0, -12, 12, 0.1, "dB"},
    {"E-500 Hz", 0, -12, 12, 0.1, "dB"}, {"E-1 kHz", 0, -12, 12, 0.1, "dB"},
    {"E-2 kHz", 0, -12, 12, 0.1, "dB"},  {"E-4 kHz", 0, -12, 12, 0.1, "dB"},
    {"E-8 kHz", 0, -12, 12, 0.1, "dB"},  {"E-16 kHz", 0, -12, 12, 0.1, "dB"},
    {"S-31 Hz", 0, -12, 12, 0.1, "dB"},  {"S-63 Hz", 0, -12, 12, 0.1, "dB"},
    {"S-125 Hz", 0, -12, 12, 0.1, "dB"}, {"S-250 Hz", 0, -12, 12, 0.1, "dB"},
    {"S-500 Hz", 0, -12, 12, 0.1, "dB"}, {"S-1 kHz", 0, -12, 12, 0.1, "dB"},
    {"S-2 kHz", 0, -12, 12, 0.1, "dB"},  {"S-4 kHz", 0, -12, 12, 0.1, "dB"},
    {"S-8 kHz", 0, -12, 12, 0.1, "dB"},  {"S-16 kHz", 0, -12, 12, 0.1, "dB"},
    {"Input", 0, -12, 12, 0.1, "dB"},    {"Output", 0, -12, 12, 0.1, "dB"},
    {"Mix", 100, 0, 100, 1, "%"},
};

// Row r becomes parameter 23 + r: modes at 23 to 32, Main Bypass at 33, band bypasses at 34 to 43,
// Oversample at 44. The bypass switches default to 1, which means processing is active: in
// ProcessBlock a main value of 0 copies input to output, and a band value of 0 multiplies that
// band's gains down to 0 dB.
constexpr IntParam kIntParams[] = {
    {"Band 1 Mode", 0, "Equalizer", "Saturator"}, {"Band 2 Mode", 0, "Equalizer", "Saturator"},
    {"Band 3 Mode", 0, "Equalizer", "Saturator"}, {"Band 4 Mode", 0, "Equalizer", "Saturator"},
    {"Band 5 Mode", 0, "Equalizer", "Saturator"}, {"Band 6 Mode", 0, "Equalizer", "Saturator"},
    {"Band 7 Mode", 0, "Equalizer", "Saturator"}, {"Band 8 Mode", 0, "Equalizer", "Saturator"},
    {"Band 9 Mode", 0, "Equalizer", "Saturator"}, {"Band 10 Mode", 0, "Equalizer", "Saturator"},
    {"Main Bypass", 1, nullptr, nullptr},         {"Band 1 Bypass", 1, nullptr, nullptr},
    {"Band 2 Bypass", 1, nullptr, nullptr},       {"Band 3 Bypass", 1, nullptr, nullptr},
    {"Band 4 Bypass", 1, nullptr, nullptr},       {"Band 5 Bypass", 1, nullptr, nullptr},
    {"Band 6 Bypass", 1, nullptr, nullptr},       {"Band 7 Bypass", 1, nullptr, nullptr},
    {"Band 8 Bypass", 1, nullptr, nullptr},       {"Band 9 Bypass", 1, nullptr, nullptr},
    {"Band 10 Bypass", 1, nullptr, nullptr},      {"Oversample", 0, "Oversampling Off", "Oversampling On"},
};

constexpr int kNumDouble = static_cast<int>(std::size(kDoubleParams));
// Stops the build when the row total and kNumParams disagree; a changed row order goes unnoticed.
static_assert(kNumDouble + static_cast<int>(std::size(kIntParams)) == Quillmere::kNumParams);
} // namespace

void Quillmere::InitParameters()
{
  // Indices 0..22 are the double parameters, 23..44 the switches.
  for (int i = 0; i < kNumDouble; ++i)
  {
    const DoubleParam& p = kDoubleParams[i];
    GetParam(i)->InitDouble(p.name, p.defaultVal, p.minVal, p.maxVal, p.step, p.label, 0, "",
                            iplug::IParam::ShapeLinear{}, iplug::IParam::kUnitCustom, nullptr);
  }
  for (int i = 0; i < static_cast<int>(std::size(kIntParams)); ++i)
  {
    const IntParam& p = kIntParams[i];
    iplug::IParam* param = GetParam(kNumDouble + i);
    param->InitInt(p.name, p.defaultVal, 0, 1, "", 0, "");
    if (p.text0)
    {
      param->SetDisplayText(0.0, p.text0);
      param->SetDisplayText(1.0, p.text1);
    }
  }
}
