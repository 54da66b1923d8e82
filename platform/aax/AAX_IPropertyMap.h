#pragma once
// The property map a component's process procedure is registered with. Implemented by a host.
#include "AAX_Errors.h"
#include <cstdint>

using AAX_CPropertyValue = uint32_t;

// Property numbers as the host understands them.
enum AAX_EProperty : uint32_t
{
  AAX_Property_ManufacturerID = 11,
  AAX_Property_ProductID = 12,
  AAX_Property_NativeID = 13,
  AAX_Property_AudioSuiteID = 14,
  AAX_Property_InputStemFormat = 51,
  AAX_Property_OutputStemFormat = 52,
  AAX_Property_Latency = 56,
  AAX_Property_CanBypass = 60,
  AAX_Property_HybridOutputStemFormat = 90,
  AAX_Property_HybridInputStemFormat = 91,
  AAX_Property_SideChainStemFormat = 116,
  AAX_Property_HostGeneratedGUI = 151,
  AAX_Property_Reserved300 = 300, // the kit sets it to 1; it has no further role here
  AAX_Property_MultiMonoSupport = 304,
  AAX_Property_UsesTransport = 306,
};

class AAX_IPropertyMap
{
public:
  virtual ~AAX_IPropertyMap() = default;
  // Host thread, during the description; may allocate.
  virtual AAX_Result AddProperty(AAX_EProperty property, AAX_CPropertyValue value) = 0;
};
