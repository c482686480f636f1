#pragma once
// Counts every allocation of the bench program, so that a bench can report how many
// its measured code makes. Include it in one source of a program only: it replaces
// the global operator new.
#include <atomic>
#include <cstdlib>
#include <new>

namespace cdz::bench {
inline std::atomic<long long> gAllocations{0};
}  // namespace cdz::bench

void* operator new(std::size_t size) {
    ++cdz::bench::gAllocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
