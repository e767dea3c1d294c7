#pragma once
// Replaces the global operator new and delete of the binary to count allocations. Include it in exactly
// one source file of a test or benchmark binary.

#include <cstdlib>
#include <new>

namespace testing_support {
/// Every global operator new of the process so far.
inline long gAllocations = 0;

inline void* countedAlloc(std::size_t size) {
    ++gAllocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
} // namespace testing_support

void* operator new(std::size_t size) {
    return testing_support::countedAlloc(size);
}
void* operator new[](std::size_t size) {
    return testing_support::countedAlloc(size);
}
// The operators below free what the ones above took from malloc; GCC, seeing both inlined into one
// file, takes operator new for the allocator of the pointer and warns about the free.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
