#include "foundation/HugePageHeap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// The VmFlags line of the mapping that holds `address`, from /proc/self/smaps.
std::string MappingFlags(const void* address) {
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool inside = false;
    while (std::getline(smaps, line)) {
        std::uintptr_t begin = 0;
        std::uintptr_t end = 0;
        char dash = 0;
        std::istringstream range(line);
        if (range >> std::hex >> begin >> dash >> end && dash == '-') {
            inside = begin <= at && at < end;
        } else if (inside && line.rfind("VmFlags:", 0) == 0) {
            return line;
        }
    }
    return {};
}

}  // namespace

// A texture-sized block taken after the preparation comes from the advised part of the heap
// (all but a head below the first huge-page boundary, so its end is checked), and stays there
// when it is freed and taken again (the heap is not trimmed under it).
TEST(HugePageHeap, LargeAllocationsLandInTheAdvisedHeap) {
    if (!std::ifstream("/sys/kernel/mm/transparent_hugepage/enabled")) {
        GTEST_SKIP() << "this kernel has no transparent huge pages";
    }
    ASSERT_GT(cdz::misc::PrepareHugePageHeap(std::size_t(64) << 20), 0u);
    for (int round = 0; round < 2; ++round) {
        constexpr std::size_t kSize = std::size_t(6) << 20;
        auto* texture = static_cast<char*>(std::malloc(kSize));
        ASSERT_NE(texture, nullptr);
        const std::string flags = MappingFlags(texture + kSize - 1);
        std::free(texture);
        EXPECT_NE(flags.find(" hg"), std::string::npos) << "round " << round << ": " << flags;
    }
}
