#pragma once

namespace cdz::misc {

// The C library keeps freed blocks of up to 128 bytes in "fast bins": never merged
// with their neighbours, handed out again last freed first. A drill is some 170,000
// small objects; the one read after another was let go had its objects scattered
// over the holes the old one left, and reading it (and every later step through
// it) touched far more cache lines than objects made side by side. Call once at
// start: freed small blocks are merged at once, so a run of them becomes one block
// again, and what is allocated next is carved from it in order.
void CoalesceFreedSmallBlocks();

}  // namespace cdz::misc
