#pragma once
// The collection a host hands to the registration: the effects of one package with the
// package's names, manufacturer and version. Implemented by a host; description thread.
#include "AAX_Errors.h"
#include <cstdint>

class AAX_IEffectDescriptor;

class AAX_ICollection
{
public:
  virtual ~AAX_ICollection() = default;
  // Null when the host cannot make one; the descriptor stays owned by the collection.
  virtual AAX_IEffectDescriptor* NewDescriptor() = 0;
  virtual AAX_Result AddEffect(const char* effectID, AAX_IEffectDescriptor* descriptor) = 0;
  virtual AAX_Result AddPackageName(const char* name) = 0;
  virtual AAX_Result SetManufacturerName(const char* name) = 0;
  // Major version in bits 16 and up, minor in bits 8-15, fix level in bits 0-7.
  virtual AAX_Result SetPackageVersion(uint32_t version) = 0;
};
