// Playback samples every performer's curve in every frame: the sampling queries
// must not touch the heap. This program counts every plain allocation.
#include "motion/Bezier.h"

#include "BezierTestCurves.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> gBezierAllocationCount{0};
}

// Not inlined, so that the compiler does not pair a caller's new with free.
__attribute__((noinline)) void* operator new(std::size_t size) {
    gBezierAllocationCount.fetch_add(1, std::memory_order_relaxed);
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
    gBezierAllocationCount.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}
__attribute__((noinline)) void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }

TEST(BezierAllocation, SamplingQueriesDoNotAllocate) {
    const Bezier curve =
        cdz::test::MakeCurvedCurve({VECTOR3(0, 0, 0), VECTOR3(3, 4, 0), VECTOR3(8, 1, 0), VECTOR3(10, 6, 0)});
    const long before = gBezierAllocationCount.load();
    float sum = 0.0f;
    for (int k = 0; k <= 1000; ++k) {
        const float percent = static_cast<float>(k) / 1000.0f;
        sum += curve.GetPointAt(percent)[0] + curve.GetAngleAt(percent);
        int segment = 0;
        sum += curve.GetLocalPercent(percent, segment);
    }
    EXPECT_EQ(gBezierAllocationCount.load() - before, 0);
    EXPECT_GT(sum, 0.0f);

    // The counter itself sees allocations: copying the curve allocates its parts.
    const long beforeCopy = gBezierAllocationCount.load();
    const Bezier copy(curve);
    EXPECT_GT(gBezierAllocationCount.load() - beforeCopy, 0);
}
