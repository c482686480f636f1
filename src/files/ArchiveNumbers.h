#pragma once

#include <ios>

namespace cdz::files {

// Number reading and writing for the text archives of our documents. The
// archive library reads and writes every number through the stream's locale,
// which goes by way of strtod and printf; a drill holds hundreds of thousands
// of numbers. Imbue swaps in a locale whose number facets use from_chars and
// to_chars for the forms the archives use (decimal integers, floating point in
// scientific form at a given precision): the text written is byte for byte
// what the standard facets write, and what they read they read to the same
// value and refuse alike. Anything else goes to the standard facets.
//
// Imbue a stream before an archive is made on it: the archive keeps the
// stream's number facets and swaps only the character conversion.
class ArchiveNumbers {
public:
    static void Imbue(std::ios& stream);
};

}  // namespace cdz::files
