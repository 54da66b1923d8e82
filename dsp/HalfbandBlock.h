#pragma once

#include "dsp/OSAA.h"
#include "dsp/OSEQ.h"

// Block forms of the half-band filters. Each gives, bit for bit for finite values, the outputs
// of calling process() once per input in order, and leaves the filter's history, taps and offset
// as those calls would.
//
// Why they are exact: each output is computed in its own lane with the plain form's term order
// (pairs k = 1, 3, ..., then the centre), over a linear copy of the history instead of a shifted
// one. The exactly-zero taps are skipped: for a finite pair their product is a signed zero, and
// adding it changes at most the sign of a zero sum, which the offset subtraction (OSAA) or the
// caller's own offset removal makes irrelevant.

// x[0..n) in, call order. Writes the outputs of calls 0, step, 2 step, ... to y (step 1 or 2:
// a decimator whose odd outputs are dropped need not compute them).
void processOSAABlock(OSAA& f, const double* x, double* y, int n, int step) noexcept;

// a[m], b[m] the pair of call m; y[m] its output.
void processOSEQBlock(OSEQ& f, const double* a, const double* b, double* y, int n) noexcept;
