#include "foundation/CoalescingHeap.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>

// Small blocks freed side by side are merged at once, none kept apart in a fast bin.
// The count covers every thread's heap, and those of threads that earlier tests of this
// program ran may still hold fast blocks of their own: only this thread's frees count.
TEST(CoalescingHeap, FreedSmallBlocksAreMergedAtOnce) {
    cdz::misc::CoalesceFreedSmallBlocks();
    const size_t before = mallinfo2().smblks;
    std::vector<void*> blocks;
    for (int i = 0; i < 2000; ++i) {
        blocks.push_back(std::malloc(24 + (i % 4) * 16));
    }
    for (void* block : blocks) {
        std::free(block);
    }
    EXPECT_EQ(mallinfo2().smblks, before);
}
#endif
