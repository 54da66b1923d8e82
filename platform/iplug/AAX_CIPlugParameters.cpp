/*
 * Defines the parameters object's constructor and destructor, both with default behaviour.
 */
#include "AAX_CIPlugParameters.h"

AAX_CIPlugParameters::AAX_CIPlugParameters() = default;

AAX_CIPlugParameters::~AAX_CIPlugParameters() = default;
