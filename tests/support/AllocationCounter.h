#pragma once

// Counts every plain allocation of the test program, and the blocks not yet freed. The
// header replaces the global operator new and delete: one file of a program includes it,
// no more.
#include <atomic>
#include <cstdlib>
#include <new>

namespace cdz::test {
inline std::atomic<long> gAllocationCount{0};
inline std::atomic<long> gLiveAllocations{0};
// The allocations made so far by the program.
inline long AllocationCount() { return gAllocationCount.load(); }
// The blocks allocated and not yet freed.
inline long LiveAllocations() { return gLiveAllocations.load(); }
inline void* CountedAllocation(std::size_t size) {
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p != nullptr) {
        gAllocationCount.fetch_add(1, std::memory_order_relaxed);
        gLiveAllocations.fetch_add(1, std::memory_order_relaxed);
    }
    return p;
}
inline void CountedFree(void* p) {
    if (p != nullptr) {
        gLiveAllocations.fetch_sub(1, std::memory_order_relaxed);
        std::free(p);
    }
}
}  // namespace cdz::test

// Not inlined, so that the compiler does not pair a caller's new with free.
__attribute__((noinline)) void* operator new(std::size_t size) {
    if (void* p = cdz::test::CountedAllocation(size)) {
        return p;
    }
    throw std::bad_alloc();
}
__attribute__((noinline)) void operator delete(void* p) noexcept { cdz::test::CountedFree(p); }
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept { cdz::test::CountedFree(p); }
// The nothrow forms must pair with the ones above: a sanitizer runtime replaces
// every form it is not given, and its nothrow new would then meet our free.
__attribute__((noinline)) void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return cdz::test::CountedAllocation(size);
}
__attribute__((noinline)) void operator delete(void* p, const std::nothrow_t&) noexcept { cdz::test::CountedFree(p); }
