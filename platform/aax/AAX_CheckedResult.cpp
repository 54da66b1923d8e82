/*
 * Formats the message at construction, so what() only returns stored text.
 */
#include "AAX_CheckedResult.h"
#include <cstdio>

AAX_CheckedResult::Exception::Exception(AAX_Result result) : mResult(result)
{
  std::snprintf(mWhat, sizeof(mWhat), "AAX_Result %d", static_cast<int>(result));
}
