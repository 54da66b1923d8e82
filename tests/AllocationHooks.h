#pragma once
// Replaces the global operator new and delete of one test executable. Every allocation first calls
// OnTestAllocation(size), which the including test file defines (to count, slow down or throw);
// the memory itself comes from malloc or aligned_alloc and goes back through free. Include it in
// one file per executable only.
#include <cstdlib>
#include <new>

void OnTestAllocation(std::size_t size);

// The replacements pair every operator new with free() on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n)
{
  OnTestAllocation(n);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n)
{
  return operator new(n);
}
void* operator new(std::size_t n, std::align_val_t a)
{
  OnTestAllocation(n);
  const std::size_t align = static_cast<std::size_t>(a);
  if (void* p = std::aligned_alloc(align, (n + align - 1) / align * align)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a)
{
  return operator new(n, a);
}
void operator delete(void* p) noexcept
{
  std::free(p);
}
void operator delete[](void* p) noexcept
{
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
  std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept
{
  std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept
{
  std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept
{
  std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept
{
  std::free(p);
}

// Define QUILLMERE_HOOK_MALLOC before the include to pass malloc, calloc and realloc through
// OnTestAllocation as well; OnTestAllocation must then neither throw nor allocate. Sanitizer builds
// own malloc, so there only operator new is seen.
#if defined(QUILLMERE_HOOK_MALLOC) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
extern "C" void* __libc_malloc(std::size_t);
extern "C" void* __libc_calloc(std::size_t, std::size_t);
extern "C" void* __libc_realloc(void*, std::size_t);
extern "C" void* malloc(std::size_t n)
{
  OnTestAllocation(n);
  return __libc_malloc(n);
}
extern "C" void* calloc(std::size_t n, std::size_t m)
{
  OnTestAllocation(n * m);
  return __libc_calloc(n, m);
}
extern "C" void* realloc(void* p, std::size_t n)
{
  OnTestAllocation(n);
  return __libc_realloc(p, n);
}
#endif
