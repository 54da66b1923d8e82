#pragma once
// Accepts only AAX_SUCCESS: any other result throws AAX_CheckedResult::Exception carrying it.
// Used around host calls of a description, where the first failure ends the whole description.
#include "AAX_Errors.h"
#include <exception>

class AAX_CheckedResult
{
public:
  class Exception : public std::exception
  {
  public:
    explicit Exception(AAX_Result result);
    AAX_Result Result() const noexcept { return mResult; }
    const char* what() const noexcept override { return mWhat; }

  private:
    AAX_Result mResult;
    char mWhat[48];
  };

  AAX_CheckedResult() = default;
  AAX_CheckedResult(AAX_Result result) { Check(result); }
  AAX_CheckedResult& operator=(AAX_Result result)
  {
    Check(result);
    return *this;
  }

private:
  static void Check(AAX_Result result)
  {
    if (result != AAX_SUCCESS) throw Exception(result);
  }
};
