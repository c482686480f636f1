// Every bench runs on the heap as the program's start sets it up (src/main.cpp):
// a drill read, a frame drawn or an undo made lands in memory laid out as the user's.
#include "foundation/CoalescingHeap.h"

namespace {
const bool gProgramHeap = (cdz::misc::CoalesceFreedSmallBlocks(), true);
}  // namespace
