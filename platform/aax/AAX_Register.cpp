/*
 * Runs the program's description and turns a returned error or a thrown exception into a result
 * code, so that neither leaves through the C entry point as an exception.
 */
#include "AAX_CHostServices.h"
#include "AAX_CheckedResult.h"
#include "AAX_Exports.h"
#include "AAX_IHostServices.h"
#include <exception>

AAX_Result AAXRegisterPlugin(AAX_ICollection* collection)
{
  if (!collection) return AAX_ERROR_NULL_OBJECT;
  try
  {
    // A non-zero result ends up in the same handler as a failure thrown inside the description.
    AAX_CheckedResult result = GetEffectDescriptions(collection);
    (void)result;
    return AAX_SUCCESS;
  }
  catch (const AAX_CheckedResult::Exception& e)
  {
    // This handler must stand before the std::exception one, its base class; behind it, a
    // description returning -20004 would be reported as -20042.
    AAX_CHostServices::Trace(AAX_TracePriority_High, "AAXRegisterPlugin exception caught: %s", e.what());
    return e.Result();
  }
  catch (const std::exception& e)
  {
    AAX_CHostServices::Trace(AAX_TracePriority_High, "AAXRegisterPlugin exception caught: %s", e.what());
  }
  catch (...)
  {
    AAX_CHostServices::Trace(AAX_TracePriority_High, "AAXRegisterPlugin exception caught: %s", "unknown");
  }
  return AAX_ERROR_UNKNOWN_EXCEPTION;
}
