#pragma once

// Which instruction set the block kernels run on. Every path computes the same lane arithmetic
// in the same order (no fused multiply-add, no reassociation), so the choice changes the speed,
// never a result. Chosen once from the processor's features; tests may force a path.

enum class KernelIsa : int
{
  kGeneric = 0, // baseline x86-64 (SSE2)
  kAvx2 = 1
};

KernelIsa activeKernelIsa() noexcept;
// For tests: pick a path; a request the processor cannot run falls back to the generic one.
void forceKernelIsa(KernelIsa isa) noexcept;
bool kernelIsaSupported(KernelIsa isa) noexcept;
