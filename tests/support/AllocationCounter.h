#pragma once

// Counts every plain allocation of the test program. The header replaces the global
// operator new and delete: one file of a program includes it, no more.
#include <atomic>
#include <cstdlib>
#include <new>

namespace cdz::test {
inline std::atomic<long> gAllocationCount{0};
// The allocations made so far by the program.
inline long AllocationCount() { return gAllocationCount.load(); }
}  // namespace cdz::test

// Not inlined, so that the compiler does not pair a caller's new with free.
__attribute__((noinline)) void* operator new(std::size_t size) {
    cdz::test::gAllocationCount.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
__attribute__((noinline)) void operator delete(void* p) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept { std::free(p); }
// The nothrow forms must pair with the ones above: a sanitizer runtime replaces
// every form it is not given, and its nothrow new would then meet our free.
__attribute__((noinline)) void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    cdz::test::gAllocationCount.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}
__attribute__((noinline)) void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
