#pragma once

#include <stdexcept>
#include <string>

namespace cdz::files {

// The most of each thing a drill file or a drill JSON may hold: far beyond any
// drill a band marches, and small enough that building the drill's tables
// from them stays within memory. A read refuses a value past them (naming it)
// before the value reaches any table.
struct ArchiveLimits {
    static constexpr long long kMostPerformers = 10000;
    static constexpr long long kMostGroups = 100000;
    static constexpr long long kMostSets = 10000;
    static constexpr long long kMostSubsets = 10000;
    static constexpr long long kMostCountsPerSubset = 100000;
    // Counts of the whole drill, and counts times performers (a position each).
    static constexpr long long kMostCounts = 1000000;
    static constexpr long long kMostPositions = 50000000;
    static constexpr long long kMostCurveParts = 100000;
    static constexpr long long kMostMoves = 100000;
    static constexpr long long kMostForms = 100000;
};

// What a read throws for a value no drill holds.
class ArchiveLimitError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Refuses a value outside [least, most]: the message names what and the value.
inline void CheckLimit(long long value, long long least, long long most, const char* what) {
    if (value < least || value > most) {
        throw ArchiveLimitError("the file holds " + std::to_string(value) + " " + what + ", where a drill holds " +
                                (value < least ? "at least " + std::to_string(least)
                                               : "at most " + std::to_string(most)));
    }
}

}  // namespace cdz::files
