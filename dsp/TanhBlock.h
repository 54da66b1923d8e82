#pragma once

// y[i] = libraryTanh(x[i]) for i in [0, n), bit for bit (x and y may be the same array).
//
// On processors with AVX2 and FMA the C library computes tanh from expm1 with fused
// multiply-adds. Four lanes then follow that computation operation by operation, in vector
// registers, for the arguments in between the shortcuts; a lane outside that range takes the
// scalar call. Whether the lanes give the library's bits is checked once when the program
// starts, against the library itself at the edges of every branch; if any differs (another C
// library, another build of it), the scalar calls serve throughout.
void libraryTanhBlock(const double* x, double* y, int n) noexcept;

// For tests: whether the lanes serve (the processor has them, the check passed and the kernel
// dispatch allows AVX2).
bool tanhLanesActive() noexcept;
