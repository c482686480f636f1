#pragma once

#include <ios>
#include <istream>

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
    // For a stream that a text input archive alone reads (it reads nothing but
    // numbers, and texts by their length): the number facets skip the spaces
    // before a number themselves, which spares the stream's own skipping on
    // every number. Other formatted reads from the stream would no longer skip.
    static void ImbueForArchiveReading(std::istream& stream);

    // printf's "%.*e" of a finite v, written into text (kScientificRoom
    // characters): the end of what was written, or null where the precision is
    // beyond what the room holds.
    static constexpr int kScientificRoom = 64;
    static char* WriteScientific(double v, int precision, char* text);

    // The characters the classic locale counts as space, and the decimal digits.
    static bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
};

}  // namespace cdz::files
