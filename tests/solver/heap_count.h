#pragma once
// The heap the calling thread holds, counted while heap::counting is set (each block by its
// usable size): what a search really takes. Include it in one file of a program only: it
// replaces the global operator new and delete.
#include <malloc.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <new>

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

namespace heap {
inline thread_local bool counting = false;
inline thread_local long long held = 0;
inline thread_local long long peak = 0;

// Runs fn() with the count on, from zero; returns the most held at once.
template <class Fn>
long long PeakOf(Fn&& fn) {
  held = peak = 0;
  counting = true;
  fn();
  counting = false;
  return peak;
}
}  // namespace heap

void* operator new(std::size_t bytes) {
  void* p = std::malloc(bytes != 0 ? bytes : 1);
  if (p == nullptr) throw std::bad_alloc();
  if (heap::counting) {
    heap::held += static_cast<long long>(malloc_usable_size(p));
    heap::peak = std::max(heap::peak, heap::held);
  }
  return p;
}
void operator delete(void* p) noexcept {
  if (p != nullptr && heap::counting) heap::held -= static_cast<long long>(malloc_usable_size(p));
  std::free(p);
}
// The other forms through the two above, so that every allocation is counted and freed alike.
void* operator new[](std::size_t bytes) { return operator new(bytes); }
void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept {
  try {
    return operator new(bytes);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t bytes, const std::nothrow_t& tag) noexcept { return operator new(bytes, tag); }
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { operator delete(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { operator delete(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { operator delete(p); }
