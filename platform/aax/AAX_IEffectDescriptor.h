#pragma once
// The description of one effect: names, category, components and creation procedures.
// Implemented by a host; every call runs on the host's description thread. Objects it hands
// out (components, property maps) stay owned by the host.
#include "AAX_Errors.h"
#include <cstdint>

class AAX_IComponentDescriptor;
class AAX_IPropertyMap;

// Which creation procedure AddProcPtr registers.
enum AAX_EProcPtrID : uint32_t
{
  AAX_ProcPtrID_CreateEffectParameters = 0, // AAX_CEffectParameters* (*)()
  AAX_ProcPtrID_CreateEffectGUI = 1,        // AAX_CEffectGUI_IPLUG* (*)()
};

// Effect category bits.
enum AAX_EPlugInCategory : uint32_t
{
  AAX_PlugInCategory_EQ = 1,
};

class AAX_IEffectDescriptor
{
public:
  virtual ~AAX_IEffectDescriptor() = default;
  virtual AAX_Result AddName(const char* name) = 0;
  virtual AAX_Result AddCategory(uint32_t categoryBits) = 0;
  virtual AAX_Result AddProcPtr(void* proc, AAX_EProcPtrID id) = 0;
  // Null when the host cannot make one.
  virtual AAX_IComponentDescriptor* NewComponentDescriptor() = 0;
  virtual AAX_Result AddComponent(AAX_IComponentDescriptor* component) = 0;
  // Null when the host cannot make one.
  virtual AAX_IPropertyMap* NewPropertyMap() = 0;
};
