/*
 * Base behaviour of the effect-parameters object: lifetime by reference count, a parameter list
 * addressed by identifier, and default answers for the chunk calls. Initialize stores the host's
 * pointers and runs EffectInit, where a derived class fills the list with AddParameter. From then
 * on, queries look entries up through FindParameter, and a host value passes through
 * UpdateParameterNormalizedValue before it is stored. Values and counters are atomic, but the list
 * itself has no lock, so it must not grow while another thread reads it.
 */
#include "AAX_CEffectParameters.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
// Relaxed order is enough because the count guards no other data.
std::atomic<int32_t> gLiveInstances{0};
}

// Values outside the range are clamped, and an empty or reversed range gives 0 instead of a
// division by zero. With a range of -18 to 18, the value 0 becomes 0.5.
double AAX_ParameterDescription::ToNormalized(double value) const
{
  const double range = maxValue - minValue;
  return range > 0.0 ? std::clamp((value - minValue) / range, 0.0, 1.0) : 0.0;
}

// Stepped values round to the nearest whole number, halves away from zero: 0.5 in a range of 0 to
// 3 is 1.5 and becomes 2. The last clamp is needed because rounding can leave the range when a
// bound is not whole, as when 2.5 rounds to 3.
double AAX_ParameterDescription::FromNormalized(double normalized) const
{
  double value = minValue + std::clamp(normalized, 0.0, 1.0) * (maxValue - minValue);
  if (!continuous) value = std::round(value);
  return std::clamp(value, minValue, maxValue);
}

// Goes through FromNormalized, so the text shows the stepped and clamped value. At one decimal,
// -0.04 is printed as "-0.0" and then loses its sign.
std::string AAX_ParameterDescription::FormatNormalized(double normalized) const
{
  char buffer[64];
  const double value = FromNormalized(normalized);
  if (displayPrecision <= 0)
    std::snprintf(buffer, sizeof buffer, "%d", static_cast<int>(std::round(value)));
  else
    std::snprintf(buffer, sizeof buffer, "%.*f", displayPrecision, value);
  std::string text = buffer;
  // A value that rounds to zero from below shows as zero.
  if (text.size() > 1 && text[0] == '-' && text.find_first_not_of("0.", 1) == std::string::npos)
    text.erase(0, 1);
  // Added after the sign test, which would otherwise meet the label's characters and keep the
  // minus.
  if (!label.empty()) text += " " + label;
  return text;
}

AAX_CEffectParameters::AAX_CEffectParameters()
{
  gLiveInstances.fetch_add(1, std::memory_order_relaxed);
}

AAX_CEffectParameters::~AAX_CEffectParameters()
{
  gLiveInstances.fetch_sub(1, std::memory_order_relaxed);
}

// Needs no ordering, since a caller must already hold a reference to call this.
uint32_t AAX_CEffectParameters::AddRef()
{
  return mRefCount.fetch_add(1, std::memory_order_relaxed) + 1;
}

uint32_t AAX_CEffectParameters::Release()
{
  // Release and acquire order make the writes of threads that dropped their references earlier
  // visible to the one that destroys the object.
  const uint32_t count = mRefCount.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if (count == 0)
  {
    // Must run before delete: inside the base destructor the derived part is already gone and a
    // virtual call would no longer reach its override. After delete only the local count may be
    // used.
    PrepareForDestruction();
    delete this;
  }
  return count;
}

int32_t AAX_CEffectParameters::LiveInstanceCount()
{
  return gLiveInstances.load(std::memory_order_relaxed);
}

// Both pointers are stored before EffectInit so that an override can already use them. No
// reference is taken here, and they stay set even when EffectInit fails.
AAX_Result AAX_CEffectParameters::Initialize(AAX_VController* controller,
                                             AAX_IAutomationDelegate* automationDelegate)
{
  mController = controller;
  mAutomationDelegate = automationDelegate;
  return EffectInit();
}

// A duplicate identifier leaves the first entry untouched. The position in the list becomes the
// parameter's index, so the order of registration is what the host sees.
bool AAX_CEffectParameters::AddParameter(const AAX_ParameterDescription& description)
{
  if (FindParameter(description.identifier.c_str()) >= 0) return false;
  // Held by pointer because an entry contains an atomic and cannot be moved when the vector grows;
  // description addresses also stay the same.
  auto entry = std::make_unique<Entry>();
  entry->description = description;
  entry->normalized.store(description.ToNormalized(description.defaultValue), std::memory_order_relaxed);
  mParameters.push_back(std::move(entry));
  return true;
}

// Linear search with an exact, case-sensitive match. A null or unknown identifier gives -1, which
// callers must test before indexing.
int32_t AAX_CEffectParameters::FindParameter(const char* identifier) const
{
  if (!identifier) return -1;
  for (size_t i = 0; i < mParameters.size(); ++i)
    if (mParameters[i]->description.identifier == identifier) return static_cast<int32_t>(i);
  return -1;
}

AAX_Result AAX_CEffectParameters::GetNumberOfParameters(int32_t* outNumParameters) const
{
  if (!outNumParameters) return AAX_ERROR_NULL_OBJECT;
  *outNumParameters = static_cast<int32_t>(mParameters.size());
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterIDFromIndex(int32_t index, std::string* outIdentifier) const
{
  if (!outIdentifier) return AAX_ERROR_NULL_OBJECT;
  const auto* description = GetParameterDescription(index);
  if (!description) return AAX_ERROR_INVALID_PARAMETER_ID;
  *outIdentifier = description->identifier;
  return AAX_SUCCESS;
}

// On an unknown identifier the output is still written, as -1.
AAX_Result AAX_CEffectParameters::GetParameterIndex(const char* identifier, int32_t* outIndex) const
{
  if (!outIndex) return AAX_ERROR_NULL_OBJECT;
  *outIndex = FindParameter(identifier);
  return *outIndex >= 0 ? AAX_SUCCESS : AAX_ERROR_INVALID_PARAMETER_ID;
}

AAX_Result AAX_CEffectParameters::GetParameterName(const char* identifier, std::string* outName) const
{
  if (!outName) return AAX_ERROR_NULL_OBJECT;
  const int32_t index = FindParameter(identifier);
  if (index < 0) return AAX_ERROR_INVALID_PARAMETER_ID;
  *outName = mParameters[static_cast<size_t>(index)]->description.name;
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterNormalizedValue(const char* identifier, double* outValue) const
{
  if (!outValue) return AAX_ERROR_NULL_OBJECT;
  const int32_t index = FindParameter(identifier);
  if (index < 0) return AAX_ERROR_INVALID_PARAMETER_ID;
  *outValue = mParameters[static_cast<size_t>(index)]->normalized.load(std::memory_order_relaxed);
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterDefaultNormalizedValue(const char* identifier,
                                                                     double* outValue) const
{
  if (!outValue) return AAX_ERROR_NULL_OBJECT;
  const int32_t index = FindParameter(identifier);
  if (index < 0) return AAX_ERROR_INVALID_PARAMETER_ID;
  // Computed from the description, so values set by the host do not affect it.
  const auto& d = mParameters[static_cast<size_t>(index)]->description;
  *outValue = d.ToNormalized(d.defaultValue);
  return AAX_SUCCESS;
}

// Formats the value passed in, not the stored one, so a host can ask for the text of a value
// without setting it.
AAX_Result AAX_CEffectParameters::GetParameterValueString(const char* identifier, double normalized,
                                                          std::string* outText) const
{
  if (!outText) return AAX_ERROR_NULL_OBJECT;
  const int32_t index = FindParameter(identifier);
  if (index < 0) return AAX_ERROR_INVALID_PARAMETER_ID;
  *outText = mParameters[static_cast<size_t>(index)]->description.FormatNormalized(normalized);
  return AAX_SUCCESS;
}

// The pointer refers to the object's own entry and must not be used after the object is destroyed.
const AAX_ParameterDescription* AAX_CEffectParameters::GetParameterDescription(int32_t index) const
{
  if (index < 0 || index >= static_cast<int32_t>(mParameters.size())) return nullptr;
  return &mParameters[static_cast<size_t>(index)]->description;
}

AAX_Result AAX_CEffectParameters::SetParameterNormalizedValue(const char* identifier, double value)
{
  const int32_t index = FindParameter(identifier);
  if (index < 0) return AAX_ERROR_INVALID_PARAMETER_ID;
  // Tested before the clamp, which would let a NaN through because its comparisons are all false.
  if (std::isnan(value)) return AAX_ERROR_INVALID_ARGUMENT;
  value = std::clamp(value, 0.0, 1.0);
  // The effect is asked first, so a refused value leaves the list as it was. While an override
  // runs, GetParameterNormalizedValue still returns the old value.
  const AAX_Result result = UpdateParameterNormalizedValue(identifier, value);
  if (result == AAX_SUCCESS)
    mParameters[static_cast<size_t>(index)]->normalized.store(value, std::memory_order_relaxed);
  return result;
}

// Accepts everything and does nothing with it; without an override, a host value reaches only the
// list.
AAX_Result AAX_CEffectParameters::UpdateParameterNormalizedValue(const char* identifier, double value)
{
  (void)identifier;
  (void)value;
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetNumberOfChanges(int32_t* outNumChanges) const
{
  if (!outNumChanges) return AAX_ERROR_NULL_OBJECT;
  *outNumChanges = mNumChanges.load(std::memory_order_relaxed);
  return AAX_SUCCESS;
}

// The count is fixed, while the chunk calls below answer unimplemented until a derived class
// overrides them.
AAX_Result AAX_CEffectParameters::GetNumberOfChunks(int32_t* outNumChunks) const
{
  if (!outNumChunks) return AAX_ERROR_NULL_OBJECT;
  *outNumChunks = 1;
  return AAX_SUCCESS;
}

// The ID is zeroed despite the error, so a caller that ignores the result does not read an
// uninitialised value. GetChunkSize does the same with the size.
AAX_Result AAX_CEffectParameters::GetChunkIDFromIndex(int32_t, uint32_t* outChunkID) const
{
  if (outChunkID) *outChunkID = 0;
  return AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result AAX_CEffectParameters::GetChunkSize(uint32_t, uint32_t* outSize) const
{
  if (outSize) *outSize = 0;
  return AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result AAX_CEffectParameters::GetChunk(uint32_t, AAX_SPlugInChunk*) const
{
  return AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result AAX_CEffectParameters::SetChunk(uint32_t, const AAX_SPlugInChunk*)
{
  return AAX_ERROR_UNIMPLEMENTED;
}

// Reports "not equal" along with the error, so an unsupported comparison is never taken for a
// match.
AAX_Result AAX_CEffectParameters::CompareActiveChunk(const AAX_SPlugInChunk*, bool* outIsEqual) const
{
  if (outIsEqual) *outIsEqual = false;
  return AAX_ERROR_UNIMPLEMENTED;
}
