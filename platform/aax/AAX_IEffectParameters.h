#pragma once
// The effect-parameters operations a host calls on an instance made by a bundle's creation
// procedure. All virtual, so a host that holds only the bundle's entry points reaches the
// bundle's code through the object itself. Host threads unless stated.
#include "AAX_Errors.h"
#include "AAX_SPlugInChunk.h"
#include <cstdint>
#include <string>

class AAX_VController;
class AAX_IAutomationDelegate;
struct AAX_ParameterDescription;

class AAX_IEffectParameters
{
public:
  virtual ~AAX_IEffectParameters() = default;

  // Any thread. Both return the new count; the last Release deletes the object.
  virtual uint32_t AddRef() = 0;
  virtual uint32_t Release() = 0;

  virtual AAX_Result Initialize(AAX_VController* controller, AAX_IAutomationDelegate* automationDelegate) = 0;

  virtual AAX_Result GetNumberOfParameters(int32_t* outNumParameters) const = 0;
  virtual AAX_Result GetParameterIDFromIndex(int32_t index, std::string* outIdentifier) const = 0;
  virtual AAX_Result GetParameterIndex(const char* identifier, int32_t* outIndex) const = 0;
  virtual AAX_Result GetParameterName(const char* identifier, std::string* outName) const = 0;
  virtual AAX_Result GetParameterNormalizedValue(const char* identifier, double* outValue) const = 0;
  virtual AAX_Result GetParameterDefaultNormalizedValue(const char* identifier, double* outValue) const = 0;
  virtual AAX_Result GetParameterValueString(const char* identifier, double normalized,
                                             std::string* outText) const = 0;
  // Null for an unknown index.
  virtual const AAX_ParameterDescription* GetParameterDescription(int32_t index) const = 0;
  virtual AAX_Result SetParameterNormalizedValue(const char* identifier, double value) = 0;

  virtual AAX_Result GetNumberOfChanges(int32_t* outNumChanges) const = 0;

  virtual AAX_Result GetNumberOfChunks(int32_t* outNumChunks) const = 0;
  virtual AAX_Result GetChunkIDFromIndex(int32_t index, uint32_t* outChunkID) const = 0;
  virtual AAX_Result GetChunkSize(uint32_t chunkID, uint32_t* outSize) const = 0;
  virtual AAX_Result GetChunk(uint32_t chunkID, AAX_SPlugInChunk* outChunk) const = 0;
  virtual AAX_Result SetChunk(uint32_t chunkID, const AAX_SPlugInChunk* chunk) = 0;
  virtual AAX_Result CompareActiveChunk(const AAX_SPlugInChunk* chunk, bool* outIsEqual) const = 0;
};
