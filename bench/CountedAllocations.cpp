// The replaced global operator new and delete of the benches that count allocations.
// They stay out of line in a source of their own, so that the compiler never pairs an
// inlined malloc with a free it cannot see as its match.
#include "CountedAllocations.h"

#include <cstdlib>
#include <new>

namespace cdz::bench {
std::atomic<long long> gAllocations{0};
}  // namespace cdz::bench

void* operator new(std::size_t size) {
    ++cdz::bench::gAllocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
