/*
 * Deals out kind numbers, counting up from zero.
 */
#include "archive/ArchiveRecordKinds.h"

#include <atomic>

namespace cdz::files {

std::size_t ArchiveRecordKinds::prv_Next() {
    // Atomic, as threads may number two classes at once.
    static std::atomic<std::size_t> next{0};
    return next++;
}

}  // namespace cdz::files
