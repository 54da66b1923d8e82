/*
 * Turns values between plain, normalised and text form and keeps the current one in range. The
 * Init calls set range, step and shape first, because later conversions and Constrain read them.
 * Both setters end in Set, which refuses not-a-number and stores the constrained value. Text
 * output tries an exact display text, then the display function, then a formatted number.
 */
#include "IParam.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace iplug
{
double IParam::ShapeLinear::NormalizedToValue(double normalized, const IParam& param) const
{
  return param.GetMin() + normalized * (param.GetMax() - param.GetMin());
}

double IParam::ShapeLinear::ValueToNormalized(double value, const IParam& param) const
{
  const double range = param.GetMax() - param.GetMin();
  // For -12 to 12, a value of 6 gives 18 / 24 = 0.75. An empty range gives 0 instead of dividing
  // by zero.
  return range > 0.0 ? (value - param.GetMin()) / range : 0.0;
}

IParam::IParam() : mShape(std::make_unique<ShapeLinear>()) {}

void IParam::CopyText(char (&dest)[kTextLength], const char* src)
{
  // Clearing first and copying at most 31 bytes keeps the last byte zero, so long texts are cut
  // but still terminated. A null source gives an empty text.
  std::memset(dest, 0, sizeof dest);
  if (src) std::strncpy(dest, src, kTextLength - 1);
}

void IParam::InitDouble(const char* name, double defaultVal, double minVal, double maxVal, double step,
                        const char* label, int flags, const char* group, const Shape& shape, EParamUnit unit,
                        DisplayFunc displayFunc)
{
  // InitInt sets its type before calling here, and this test preserves it.
  if (mType == kTypeNone) mType = kTypeDouble;
  CopyText(mName, name);
  CopyText(mLabel, label);
  CopyText(mGroup, group);
  mMin = minVal;
  // Keeps the range at least one step wide: min 0, max 0, step 1 gives max 1.
  mMax = std::max(maxVal, minVal + step);
  mStep = step;
  mDefault = defaultVal;
  mFlags = flags;
  mUnit = unit;
  // The shape is often a temporary, such as the default argument, so the parameter keeps its own
  // copy.
  mShape = shape.Clone();
  mDisplayFunc = std::move(displayFunc);
  // Must follow the range, step and flags, which Constrain reads. mDefault itself stays as given.
  mValue.store(Constrain(defaultVal), std::memory_order_relaxed);

  // Decimal places of the step, at most 6.
  mDisplayPrecision = 0;
  // Multiplies by ten until the step is whole: 0.25, 2.5, 25 gives 2 places. The tolerance absorbs
  // binary rounding error, and a step of 0 gives 0 places.
  for (double scaled = step; mDisplayPrecision < 6; scaled *= 10.0, ++mDisplayPrecision)
    if (scaled == 0.0 ||
        (std::round(scaled) != 0.0 && std::fabs(scaled - std::round(scaled)) <= 1e-9 * std::fabs(scaled)))
      break;
}

void IParam::InitInt(const char* name, int defaultVal, int minVal, int maxVal, const char* label, int flags,
                     const char* group)
{
  mType = kTypeInt;
  InitDouble(name, defaultVal, minVal, maxVal, 1.0, label, flags | kFlagStepped, group, ShapeLinear{},
             kUnitCustom, nullptr);
}

void IParam::SetDisplayText(double value, const char* text)
{
  DisplayText entry{value, {}};
  CopyText(entry.text, text);
  // Entries are added, not replaced; for equal values the lookup returns the earliest. Growth can
  // move the entries, so text pointers obtained earlier may no longer be valid.
  mDisplayTexts.push_back(entry);
}

double IParam::Constrain(double value) const
{
  // Multiples count from zero, not from the minimum. Rounding can leave the range, so the clamp
  // comes last: step 4, max 10, value 10 rounds to 12 and clamps to 10.
  if (GetStepped() && mStep > 0.0) value = std::round(value / mStep) * mStep;
  return std::clamp(value, mMin, mMax);
}

bool IParam::Set(double value)
{
  // Needed because the clamp would let not-a-number through.
  if (std::isnan(value)) return false;
  mValue.store(Constrain(value), std::memory_order_relaxed);
  return true;
}

double IParam::FromNormalized(double normalized) const
{
  return mShape->NormalizedToValue(std::clamp(normalized, 0.0, 1.0), *this);
}

double IParam::ToNormalized(double value) const
{
  return std::clamp(mShape->ValueToNormalized(value, *this), 0.0, 1.0);
}

bool IParam::SetNormalized(double normalized)
{
  if (std::isnan(normalized)) return false;
  // Set may snap the result: on 0 to 10 in steps of 1, 0.33 becomes 3.3, is stored as 3 and reads
  // back as 0.3.
  return Set(FromNormalized(normalized));
}

const char* IParam::GetDisplayText(double value) const
{
  // Exact comparison, so a text appears only when the value matches its entry to the last bit.
  for (const auto& entry : mDisplayTexts)
    if (entry.value == value) return entry.text;
  return nullptr;
}

const char* IParam::GetDisplayTextAtIdx(int idx, double* pValue) const
{
  if (idx < 0 || idx >= NDisplayTexts()) return nullptr;
  if (pValue) *pValue = mDisplayTexts[static_cast<size_t>(idx)].value;
  return mDisplayTexts[static_cast<size_t>(idx)].text;
}

void IParam::GetDisplay(WDL_String& display, bool withDisplayText) const
{
  GetDisplay(Value(), false, display, withDisplayText);
}

void IParam::GetDisplay(double value, bool normalized, WDL_String& display, bool withDisplayText) const
{
  // Everything below, including the display function, works on the plain value.
  if (normalized) value = FromNormalized(value);
  if (withDisplayText)
    if (const char* text = GetDisplayText(value))
    {
      display.Set(text);
      return;
    }
  if (mDisplayFunc)
  {
    mDisplayFunc(value, display);
    return;
  }
  char buffer[64];
  if (mDisplayPrecision == 0)
  {
    // Clamped before the cast, since converting a double outside the int range is undefined.
    const double rounded =
        std::clamp(std::round(value), -2147483648.0, 2147483647.0); // halves away from zero
    std::snprintf(buffer, sizeof buffer, "%d", static_cast<int>(rounded));
  }
  else
  {
    std::snprintf(buffer, sizeof buffer, "%.*f", mDisplayPrecision, value);
    // A value that rounds to zero from below must not show as "-0.0".
    if (buffer[0] == '-' && std::strspn(buffer + 1, "0.") == std::strlen(buffer + 1))
      std::memmove(buffer, buffer + 1, std::strlen(buffer));
  }
  display.Set(buffer);
}

void IParam::GetDisplayWithLabel(WDL_String& display, bool withDisplayText) const
{
  // One read, so the text and the label decision agree while another thread changes the value.
  const double value = Value();
  if (const char* text = withDisplayText ? GetDisplayText(value) : nullptr)
  {
    display.Set(text);
    return;
  }
  // Text lookup is off because it was already tried or not wanted. Output from a display function
  // still gets the label.
  GetDisplay(value, false, display, false);
  if (mLabel[0] != '\0')
  {
    display.Append(" ");
    display.Append(mLabel);
  }
}
} // namespace iplug
