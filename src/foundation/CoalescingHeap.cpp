#include "foundation/CoalescingHeap.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace cdz::misc {

void CoalesceFreedSmallBlocks() {
#if defined(__GLIBC__)
    // 0 turns the fast bins off; the blocks already in them are merged first.
    mallopt(M_MXFAST, 0);
#endif
}

}  // namespace cdz::misc
