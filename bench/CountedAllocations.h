#pragma once
// Counts every allocation of the bench program, so that a bench can report how many
// its measured code makes. CountedAllocations.cpp replaces the global operator new;
// bench/CMakeLists.txt links it into the programs that count.
#include <atomic>

namespace cdz::bench {
extern std::atomic<long long> gAllocations;
}  // namespace cdz::bench
