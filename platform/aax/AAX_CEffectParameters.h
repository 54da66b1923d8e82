#pragma once
// The host-facing effect-parameters object: reference counting, the host's parameter list (what
// a host reads to describe, show and automate the parameters), the value and chunk entries the
// host calls, and the change counter. Host threads unless stated.
#include "AAX_Errors.h"
#include "AAX_IEffectParameters.h"
#include "AAX_SPlugInChunk.h"
#include "AAX_VController.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One parameter as the host knows it.
struct AAX_ParameterDescription
{
  std::string identifier;
  std::string name;
  std::string label;         // unit text shown after the value
  double defaultValue = 0.0; // plain units
  double minValue = 0.0;
  double maxValue = 1.0;
  bool continuous = true;   // false: whole steps
  int numSteps = 0;         // distinct values of a stepped parameter (0 for continuous)
  int displayPrecision = 2; // decimals the host shows
  bool automatable = true;

  double ToNormalized(double value) const;
  double FromNormalized(double normalized) const;
  // The host's text for a normalised value: the plain value at the display precision, then a
  // blank and the label when there is one.
  std::string FormatNormalized(double normalized) const;
};

class AAX_CEffectParameters : public AAX_IEffectParameters
{
public:
  // A new object holds one reference, owned by its creator; the last Release deletes it.
  AAX_CEffectParameters();
  ~AAX_CEffectParameters() override;
  AAX_CEffectParameters(const AAX_CEffectParameters&) = delete;
  AAX_CEffectParameters& operator=(const AAX_CEffectParameters&) = delete;

  // Any thread. Both return the new count.
  uint32_t AddRef() override;
  uint32_t Release() override;
  // Objects of this kind alive in the process (the module may unload at 0).
  static int32_t LiveInstanceCount();

  // Stores the host's controller and automation delegate (either may be null), then EffectInit.
  AAX_Result Initialize(AAX_VController* controller, AAX_IAutomationDelegate* automationDelegate) override;
  AAX_VController* Controller() const { return mController; }
  AAX_IAutomationDelegate* AutomationDelegate() const { return mAutomationDelegate; }

  // The host's parameter list, filled once by EffectInit.
  AAX_Result GetNumberOfParameters(int32_t* outNumParameters) const override;
  AAX_Result GetParameterIDFromIndex(int32_t index, std::string* outIdentifier) const override;
  AAX_Result GetParameterIndex(const char* identifier, int32_t* outIndex) const override;
  AAX_Result GetParameterName(const char* identifier, std::string* outName) const override;
  AAX_Result GetParameterNormalizedValue(const char* identifier, double* outValue) const override;
  AAX_Result GetParameterDefaultNormalizedValue(const char* identifier, double* outValue) const override;
  AAX_Result GetParameterValueString(const char* identifier, double normalized,
                                     std::string* outText) const override;
  // Null for an unknown index.
  const AAX_ParameterDescription* GetParameterDescription(int32_t index) const override;

  // The host sets a value: refused for an unknown identifier or a value that is not a number;
  // otherwise clamped to 0..1 and handed to UpdateParameterNormalizedValue; the host's list takes
  // the value when that succeeds.
  AAX_Result SetParameterNormalizedValue(const char* identifier, double value) override;
  // Where a host value reaches the effect.
  virtual AAX_Result UpdateParameterNormalizedValue(const char* identifier, double value);

  // Grows when the effect's state changed as a whole (a restored chunk).
  AAX_Result GetNumberOfChanges(int32_t* outNumChanges) const override;

  // State chunks. This effect has exactly one.
  AAX_Result GetNumberOfChunks(int32_t* outNumChunks) const override;
  AAX_Result GetChunkIDFromIndex(int32_t index, uint32_t* outChunkID) const override;
  AAX_Result GetChunkSize(uint32_t chunkID, uint32_t* outSize) const override;
  AAX_Result GetChunk(uint32_t chunkID, AAX_SPlugInChunk* outChunk) const override;
  AAX_Result SetChunk(uint32_t chunkID, const AAX_SPlugInChunk* chunk) override;
  AAX_Result CompareActiveChunk(const AAX_SPlugInChunk* chunk, bool* outIsEqual) const override;

protected:
  // Host initialisation, after the controller is stored.
  virtual AAX_Result EffectInit() { return AAX_SUCCESS; }
  // Runs in the last Release before the object is destroyed, while all of it still stands.
  virtual void PrepareForDestruction() {}

  // Registration, during EffectInit only. False when the identifier is taken.
  bool AddParameter(const AAX_ParameterDescription& description);
  bool HasParameters() const { return !mParameters.empty(); }
  int32_t FindParameter(const char* identifier) const;
  void IncrementChanges() { mNumChanges.fetch_add(1, std::memory_order_relaxed); }

private:
  struct Entry
  {
    AAX_ParameterDescription description;
    std::atomic<double> normalized{0.0};
  };

  std::atomic<uint32_t> mRefCount{1};
  std::atomic<int32_t> mNumChanges{0};
  AAX_VController* mController = nullptr;
  AAX_IAutomationDelegate* mAutomationDelegate = nullptr;
  std::vector<std::unique_ptr<Entry>> mParameters;
};
