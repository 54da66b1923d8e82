#pragma once
// One plug-in parameter: its texts, range, step, shape and the current value, an atomic double
// that any thread may read without a lock. Initialisation (InitDouble, InitInt, SetDisplayText)
// runs once in the plug-in's constructor and allocates; setting and reading values afterwards
// never allocates or blocks.
#include "WDL_String.h"

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace iplug
{
class IParam
{
public:
  enum EParamType
  {
    kTypeNone = 0,
    kTypeBool,
    kTypeInt,
    kTypeEnum,
    kTypeDouble,
  };

  enum EFlags
  {
    kFlagsNone = 0,
    kFlagCannotAutomate = 1 << 0,
    kFlagStepped = 1 << 1,
  };

  // Only the custom unit matters here: it is the unit a new parameter has, and the label then
  // carries the unit text.
  enum EParamUnit
  {
    kUnitCustom = 21,
  };

  static constexpr int kTextLength = 32; // bytes of a name, label, group or display text field

  using DisplayFunc = std::function<void(double, WDL_String&)>;

  // Maps a normalised value 0..1 to the plain range and back.
  struct Shape
  {
    virtual ~Shape() = default;
    virtual std::unique_ptr<Shape> Clone() const = 0;
    virtual double NormalizedToValue(double normalized, const IParam& param) const = 0;
    virtual double ValueToNormalized(double value, const IParam& param) const = 0;
  };

  // value = min + n * (max - min)
  struct ShapeLinear : Shape
  {
    std::unique_ptr<Shape> Clone() const override { return std::make_unique<ShapeLinear>(*this); }
    double NormalizedToValue(double normalized, const IParam& param) const override;
    double ValueToNormalized(double value, const IParam& param) const override;
  };

  IParam();
  IParam(const IParam&) = delete;
  IParam& operator=(const IParam&) = delete;

  void InitDouble(const char* name, double defaultVal, double minVal, double maxVal, double step,
                  const char* label = "", int flags = 0, const char* group = "",
                  const Shape& shape = ShapeLinear{}, EParamUnit unit = kUnitCustom,
                  DisplayFunc displayFunc = nullptr);
  void InitInt(const char* name, int defaultVal, int minVal, int maxVal, const char* label = "",
               int flags = 0, const char* group = "");
  void SetDisplayText(double value, const char* text);

  // Setting a value: stepped parameters go to the nearest multiple of the step (halves away from
  // zero), then every value clamps to [min, max]. A value that is not a number is refused and the
  // parameter keeps its value (result false); infinities clamp like any out-of-range value.
  bool Set(double value);
  bool SetNormalized(double normalized);
  void SetToDefault() { Set(mDefault); }

  double Value() const { return mValue.load(std::memory_order_relaxed); }
  bool Bool() const { return Value() >= 0.5; }
  int Int() const { return static_cast<int>(Value()); }
  double GetNormalized() const { return ToNormalized(Value()); }
  double ToNormalized(double value) const;
  double FromNormalized(double normalized) const;
  double Constrain(double value) const;

  const char* GetName() const { return mName; }
  const char* GetLabel() const { return mLabel; }
  const char* GetGroup() const { return mGroup; }
  EParamType Type() const { return mType; }
  EParamUnit Unit() const { return mUnit; }
  int GetFlags() const { return mFlags; }
  bool GetStepped() const { return (mFlags & kFlagStepped) != 0; }
  bool GetCanAutomate() const { return (mFlags & kFlagCannotAutomate) == 0; }
  double GetDefault() const { return mDefault; }
  double GetDefault(bool normalized) const { return normalized ? ToNormalized(mDefault) : mDefault; }
  double GetMin() const { return mMin; }
  double GetMax() const { return mMax; }
  double GetRange() const { return mMax - mMin; }
  double GetStep() const { return mStep; }
  int GetDisplayPrecision() const { return mDisplayPrecision; }
  int NDisplayTexts() const { return static_cast<int>(mDisplayTexts.size()); }
  const char* GetDisplayText(double value) const; // null when no text has exactly this value
  const char* GetDisplayTextAtIdx(int idx, double* pValue = nullptr) const;

  // The value as text: the display text whose value equals it exactly (when withDisplayText),
  // else the number at the display precision ("%d" of the value rounded half away from zero at
  // precision 0), never a negative zero; then, when no display text was used and the label is not
  // empty, a blank and the label. Main thread; allocates in the string.
  void GetDisplay(WDL_String& display, bool withDisplayText = true) const;
  void GetDisplay(double value, bool normalized, WDL_String& display, bool withDisplayText = true) const;
  void GetDisplayWithLabel(WDL_String& display, bool withDisplayText = true) const;

private:
  struct DisplayText
  {
    double value;
    char text[kTextLength];
  };

  static void CopyText(char (&dest)[kTextLength], const char* src);

  EParamType mType = kTypeNone;
  EParamUnit mUnit = kUnitCustom;
  int mFlags = 0;
  double mMin = 0.0;
  double mMax = 1.0;
  double mStep = 1.0;
  double mDefault = 0.0;
  int mDisplayPrecision = 0;
  std::atomic<double> mValue{0.0};
  char mName[kTextLength] = {};
  char mLabel[kTextLength] = {};
  char mGroup[kTextLength] = {};
  std::unique_ptr<Shape> mShape;
  DisplayFunc mDisplayFunc;
  std::vector<DisplayText> mDisplayTexts;
};
} // namespace iplug
