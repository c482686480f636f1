#include "foundation/CoalescingHeap.h"

// Any C library header defines __GLIBC__; without one the switch below is off
// whenever this file comes first in a unity batch.
#include <cstdlib>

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
