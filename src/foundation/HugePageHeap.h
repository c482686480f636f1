#pragma once

#include <cstddef>

namespace cdz::misc {

// Start-up fills tens of megabytes of decoded pictures and renderer textures,
// and on 4 KiB pages every page costs a fault when it is first written. Call
// first thing in main: it keeps allocations of up to 32 MiB in the process
// heap (they would each be a fresh mapping otherwise), sets aside `bytes` at
// the heap's top and asks the kernel to back that part with huge pages.
// Returns the size advised (0 when the system refused or has no huge pages);
// the memory itself is only taken as the program writes to it.
std::size_t PrepareHugePageHeap(std::size_t bytes);

}  // namespace cdz::misc
