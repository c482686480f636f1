#include "foundation/HugePageHeap.h"

#include <cstdint>
#include <cstdlib>

#include <malloc.h>
#include <sys/mman.h>

namespace cdz::misc {

namespace {
constexpr std::uintptr_t kHugePage = std::uintptr_t(2) << 20;
// The C library's largest fixed threshold; anything bigger still gets a mapping of its own.
constexpr int kLargestHeapAllocation = 32 << 20;
// The C library's default cap on separate mappings, restored after the reservation.
constexpr int kDefaultMappingCap = 65536;
}  // namespace

std::size_t PrepareHugePageHeap(std::size_t bytes) {
    // The trim threshold below is an int: a reservation stays well inside it.
    if (bytes < 2 * kHugePage || bytes > (std::size_t(1) << 30)) {
        return 0;
    }
    mallopt(M_MMAP_THRESHOLD, kLargestHeapAllocation);
    // Freed memory at the top of the heap stays with the process up to the reserved size,
    // so that what start-up frees and takes again is not faulted in twice.
    mallopt(M_TRIM_THRESHOLD, int(bytes) + kLargestHeapAllocation);
    // One block taken from the heap itself (no separate mapping) and given back: the heap's
    // top now spans it, and the allocations that follow are carved from it.
    mallopt(M_MMAP_MAX, 0);
    void* block = std::malloc(bytes);
    mallopt(M_MMAP_MAX, kDefaultMappingCap);
    if (block == nullptr) {
        return 0;
    }
    const auto first = (reinterpret_cast<std::uintptr_t>(block) + kHugePage - 1) & ~(kHugePage - 1);
    const auto last = (reinterpret_cast<std::uintptr_t>(block) + bytes) & ~(kHugePage - 1);
    std::free(block);
    if (last <= first || madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE) != 0) {
        return 0;
    }
    return last - first;
}

}  // namespace cdz::misc
