/*
 * Maps the bundle's C entry points onto the SDK layer. Startup and shutdown set and clear the
 * shared services pointer, registration is passed on unchanged, and the unload answer comes from
 * the live counts of parameter and editor objects.
 */
#include "AAX_Exports.h"
#include "AAX_CEffectGUI_IPLUG.h"
#include "AAX_CEffectParameters.h"
#include "AAX_CHostServices.h"

AAX_Result ACFStartup(const AAX_IHostServices* services)
{
  AAX_CHostServices::Set(services);
  return AAX_SUCCESS;
}

AAX_Result ACFShutdown()
{
  AAX_CHostServices::Set(nullptr);
  return AAX_SUCCESS;
}

AAX_Result ACFRegisterPlugin(AAX_ICollection* collection)
{
  return AAXRegisterPlugin(collection);
}

AAX_Result ACFRegisterComponent(AAX_ICollection*, uint32_t)
{
  return AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result ACFGetClassFactory(uint32_t, void** outProc)
{
  // Cleared even though the call fails, so a caller that ignores the result finds no stale
  // pointer.
  if (outProc) *outProc = nullptr;
  return AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result ACFCanUnloadNow()
{
  const bool alive =
      AAX_CEffectParameters::LiveInstanceCount() > 0 || AAX_CEffectGUI_IPLUG::LiveInstanceCount() > 0;
  return alive ? 1 : AAX_SUCCESS;
}

AAX_Result ACFGetSDKVersion(uint64_t* outVersion)
{
  if (!outVersion) return AAX_ERROR_NULL_OBJECT;
  *outVersion = AAX_SDK_VERSION;
  return AAX_SUCCESS;
}
