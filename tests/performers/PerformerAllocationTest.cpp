// Playback places every performer in every frame: the position queries must not
// touch the heap. This program counts every plain allocation.
#include "performers/Performer.h"

#include "PerformerTestSupport.h"
#include "motion/Bezier.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> gPerformerAllocationCount{0};
}

__attribute__((noinline)) void* operator new(std::size_t size) {
    gPerformerAllocationCount.fetch_add(1, std::memory_order_relaxed);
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
    gPerformerAllocationCount.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}
__attribute__((noinline)) void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }

class PerformerAllocation : public PerformerFixture {};

TEST_F(PerformerAllocation, PositionQueriesDoNotAllocate) {
    Build({{8}, {8}, {8}});
    auto p = Add(0, 0);
    p->SetFieldPosition(VECTOR3(4, 4, 0), 2, 0);
    auto curve =
        std::make_shared<Bezier>(3, std::vector<VECTOR3>{VECTOR3(0, 0, 0), VECTOR3(2, 5, 0), VECTOR3(4, 4, 0)});
    curve->SetAllSegmentTypes(3);
    p->SetPathForSubset(1, curve, 0);
    Add(1, 1);

    const long before = gPerformerAllocationCount.load();
    float sum = 0.0f;
    for (int set = 1; set <= 3; ++set) {
        for (int count = -1; count <= 8; ++count) {
            sum += p->ComputePositionAt(set, count)[0];
            p->SetPositionAtPercent(set, count / 8.0);
            p->UpdateCurrentPosition(set, count);
            sum += p->GetPosition()[1];
        }
    }
    EXPECT_EQ(gPerformerAllocationCount.load() - before, 0);
    EXPECT_GT(sum, 0.0f);
}
