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
    // Tempo of a set in beats a minute, as the set keeps it.
    static constexpr double kLeastTempo = 40.0;
    static constexpr double kMostTempo = 300.0;
    // A coordinate of a position or path point, either side of the field's centre: hundreds
    // of times the largest field.
    static constexpr double kFarthestCoordinate = 100000.0;
};

// The most bytes of each kind of file a reader takes in (or unpacks) whole; a larger
// file is refused by its size before it is read.
struct FileLimits {
    // A drill or ensemble JSON: a drill at the limits above in text.
    static constexpr long long kMostJsonBytes = 512LL << 20;
    // The values (numbers, texts, objects and arrays) such a file may hold: an export of a
    // drill of that size holds some 23 million.
    static constexpr long long kMostJsonValues = 32LL << 20;
    // One text (or member name) of such a file: names, labels and the notes and text
    // boxes a user types, with room for hundreds of pages of notes.
    static constexpr long long kMostJsonTextBytes = 1LL << 20;
    // A uniform file: a few dozen short lines.
    static constexpr long long kMostUniformFileBytes = 1LL << 20;
    // One entry of a zip archive, expanded: music may be long, anything else is a document or a picture.
    static constexpr long long kMostZipMusicBytes = 1LL << 30;
    static constexpr long long kMostZipEntryBytes = 512LL << 20;
    // All entries of one archive together.
    static constexpr long long kMostZipBytes = 4LL << 30;
    // The name of one entry: its bytes, and its parts (the folders it lies in and its
    // own). The program's files lie a few folders deep under short names; thousands of
    // levels made that many folders and held an import for minutes.
    static constexpr long long kMostZipEntryNameBytes = 512;
    static constexpr long long kMostZipEntryNameParts = 32;
    // A uniform archive inside an exchange archive, read into memory to be unpacked:
    // a uniform's profile, materials and pictures.
    static constexpr long long kMostUniformArchiveBytes = 256LL << 20;
    // The interface language's configuration: it holds one value; at this size the
    // configuration reader takes milliseconds, whatever the file's shape.
    static constexpr long long kMostLanguageConfigurationBytes = 16LL << 10;
};

// What a read throws for a value no drill holds.
class ArchiveLimitError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The refusal of CheckLimit, kept out of line so that the check itself is a
// comparison at each of the many records that make it.
[[noreturn, gnu::noinline, gnu::cold]] inline void RefuseLimit(long long value, long long least, long long most,
                                                               const char* what) {
    throw ArchiveLimitError("the file holds " + std::to_string(value) + " " + what + ", where a drill holds " +
                            (value < least ? "at least " + std::to_string(least) : "at most " + std::to_string(most)));
}

// Refuses a value outside [least, most]: the message names what and the value.
inline void CheckLimit(long long value, long long least, long long most, const char* what) {
    if (value < least || value > most) [[unlikely]] {
        RefuseLimit(value, least, most, what);
    }
}

}  // namespace cdz::files
