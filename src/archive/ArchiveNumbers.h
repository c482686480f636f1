#pragma once

#include <cstdint>
#include <cstring>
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

    // The writer's form of a float, "d.ddddddddde+dd" and a space, after its
    // '-' if it has one: its sixteen characters as two words whose bytes are
    // the characters in order, the first the lowest. The readers of that form
    // all start here, with at least one character before last; false where
    // fewer than sixteen characters follow the sign.
    struct FloatWords {
        bool negative = false;
        // The first character after the sign.
        const char* digits = nullptr;
        uint64_t head = 0;
        uint64_t tail = 0;
    };
    [[gnu::always_inline]] static bool TakeFloatWords(const char* first, const char* last, FloatWords& words) {
        words.negative = *first == '-';
        words.digits = words.negative ? first + 1 : first;
        if (last - words.digits < 16) {
            return false;
        }
        std::memcpy(&words.head, words.digits, sizeof words.head);
        std::memcpy(&words.tail, words.digits + 8, sizeof words.tail);
        return true;
    }

    // A digit times a power of ten up to 10^10 either way, in the writer's form
    // "d.000000000e+dd" and a space, as nearly every float of a drill is (0, 1,
    // 0.5, whole steps), its sixteen characters given as two words whose bytes
    // are the characters in order, the first the lowest. The value without its
    // sign: exact in a float, and one rounding from the power, as any correct
    // reader gives it. False for anything else.
    [[gnu::always_inline]] static bool DigitTimesPower(uint64_t head, uint64_t tail, float& value) {
        static constexpr float kPowersOfTen[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f,
                                                 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
        if ((head & ~uint64_t(0xFF)) != 0x3030303030302E00 || (tail & 0xFFFFFFFF) != 0x65303030) {
            return false;
        }
        const unsigned digit = static_cast<unsigned>(head & 0xFF) - unsigned('0');
        const char sign = static_cast<char>(tail >> 32);
        const unsigned tens = static_cast<unsigned>((tail >> 40) & 0xFF) - unsigned('0');
        const unsigned ones = static_cast<unsigned>((tail >> 48) & 0xFF) - unsigned('0');
        const unsigned written = tens * 10 + ones;
        if (digit > 9 || tens > 1 || ones > 9 || written > 10 || (sign != '+' && sign != '-') ||
            !IsSpace(static_cast<char>(tail >> 56))) {
            return false;
        }
        const float scaled = static_cast<float>(digit);
        value = sign == '-' ? scaled / kPowersOfTen[written] : scaled * kPowersOfTen[written];
        return true;
    }
    // ... and with the sign of the words taken.
    [[gnu::always_inline]] static bool SignedDigitTimesPower(const FloatWords& words, float& value) {
        float result = 0;
        if (!DigitTimesPower(words.head, words.tail, result)) {
            return false;
        }
        value = words.negative ? -result : result;
        return true;
    }
};

}  // namespace cdz::files
