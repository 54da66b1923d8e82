/*
 * Detects AVX2 once at start-up and keeps the chosen kernel path in one atomic, which callers read
 * for each block and can override.
 */
#include "dsp/CpuDispatch.h"

#include <atomic>

namespace
{
bool detectAvx2() noexcept
{
#if defined(__x86_64__) || defined(__i386__)
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
#else
  return false;
#endif
}

// Decided before main, so the render thread never takes an initialisation guard.
const bool gHasAvx2 = detectAvx2();
// Has to follow gHasAvx2, since globals in one file initialise in order of definition.
std::atomic<int> gIsa{static_cast<int>(gHasAvx2 ? KernelIsa::kAvx2 : KernelIsa::kGeneric)};
} // namespace

KernelIsa activeKernelIsa() noexcept
{
  return static_cast<KernelIsa>(gIsa.load(std::memory_order_relaxed));
}

bool kernelIsaSupported(KernelIsa isa) noexcept
{
  return isa == KernelIsa::kGeneric || gHasAvx2;
}

void forceKernelIsa(KernelIsa isa) noexcept
{
  // An unsupported request selects the generic path instead of failing.
  gIsa.store(static_cast<int>(kernelIsaSupported(isa) ? isa : KernelIsa::kGeneric),
             std::memory_order_relaxed);
}
