/*
 * Holds the number facets that ArchiveNumbers puts into a stream to the behaviour of the standard
 * library's own. Written and Read each make one conversion, with or without the fast facets, and
 * ExpectSameReading compares one standard reading with fast ones over several block sizes and both
 * ways of skipping spaces. The tests feed these helpers hand-picked edge cases, generated decimals
 * and random bit patterns. The generators have fixed seeds, so a failing value turns up again on
 * the next run.
 */
#include "archive/ArchiveNumbers.h"

#include "BlockBuffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iomanip>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

// Every case is checked against the standard facets: the same text out, and in
// the same value, the same stream state and the same characters left over.
namespace {

// The text of the value followed by " 7", so that a stream left in a bad state by the first number
// shows up too: 42 gives "42 7".
template <class T>
std::string Written(T value, bool fast) {
    std::ostringstream out;
    if (fast) {
        cdz::files::ArchiveNumbers::Imbue(out);
    }
    if constexpr (std::is_floating_point_v<T>) {
        // As the text archive writes floating point.
        out << std::setprecision(std::numeric_limits<T>::max_digits10) << std::scientific;
    }
    out << value << ' ' << 7;
    return out.str();
}

// All that a caller can observe of one extraction, taken from the stream so that two readers can
// be compared field by field.
template <class T>
struct Reading {
    // Starts at zero because a stream that finds only spaces or nothing fails before it reaches
    // the facet and leaves the value untouched.
    T value{};
    bool fail = false;
    bool eof = false;
    std::string rest;
};

// block 0: the whole text in one block. spaces: the facets skip the spaces
// before a number, as for a stream that an archive alone reads.
template <class T>
Reading<T> Read(const std::string& text, bool fast, size_t block, bool spaces = false) {
    // The added 1 keeps the block size above zero when the text is empty.
    cdz::test::BlockBuffer buffer(text, block == 0 ? text.size() + 1 : block);
    std::istream in(&buffer);
    if (fast && spaces) {
        cdz::files::ArchiveNumbers::ImbueForArchiveReading(in);
    } else if (fast) {
        cdz::files::ArchiveNumbers::Imbue(in);
    }
    Reading<T> reading;
    in >> reading.value;
    // The flags must be taken before clear() wipes them, and clear() must come before getline,
    // which reads nothing from a stream that has failed or reached its end.
    reading.fail = in.fail();
    reading.eof = in.eof();
    in.clear();
    // With '\0' as the delimiter, line breaks are kept in the rest as well. Reading "12x" as an
    // int gives 12 and leaves "x".
    std::getline(in, reading.rest, '\0');
    return reading;
}

template <class T>
void ExpectSameReading(const std::string& text) {
    const Reading<T> standard = Read<T>(text, false, 0);
    // Blocks of 1 put a boundary between every two characters, and blocks of 3 put some inside
    // longer numbers, so a number cut by the end of a buffer is covered as well as one lying whole
    // in it.
    for (const auto& [block, spaces] : {std::pair<size_t, bool>{0, false}, {1, false}, {3, false}, {0, true},
                                        {1, true}, {3, true}}) {
        const Reading<T> fast = Read<T>(text, true, block, spaces);
        SCOPED_TRACE("'" + text + "' as " + typeid(T).name() + " in blocks of " + std::to_string(block) +
                     (spaces ? ", spaces skipped by the facets" : ""));
        EXPECT_EQ(fast.fail, standard.fail);
        EXPECT_EQ(fast.eof, standard.eof);
        EXPECT_EQ(fast.rest, standard.rest);
        if constexpr (std::is_floating_point_v<T>) {
            // Compares the bits, because == would take -0.0 for 0.0 and would find a NaN unequal
            // to itself.
            EXPECT_EQ(std::memcmp(&fast.value, &standard.value, sizeof(T)), 0) << fast.value << " vs " << standard.value;
        } else {
            EXPECT_EQ(fast.value, standard.value);
        }
    }
}

TEST(ArchiveNumbers, ReadsEveryTextAsTheStandardReaderDoes) {
    // Signs without digits, broken exponents, leading zeros, other notations, and values on both
    // sides of the integer and floating-point limits.
    const std::vector<std::string> texts = {
        "0", "7", "-7", "+7", "  42 rest", "007", "-0", "+", "-", "", " ", "x", "12x", "1.5", "-1.5e3",
        "1e", "1e+", "1e-2", "1E5", ".5", "5.", ".", "-.5", "+-1", "--1", "1..2", "1.2.3", "1e5.3", "1e5e2",
        "e5", ".e5", "0e0", "nan", "inf", "-inf", "0x1A", "1,5",
        "1.00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000001",
        "0.0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000001",
        "1e400", "-1e400", "1e-400", "-1e-400", "4.9406564584124654e-324", "1e39", "-1e39", "1e-46", "1.17549435e-38",
        "3.40282347e+38", "3.40282357e+38", "1.7976931348623157e+308", "1.7976931348623159e+308",
        "2147483647", "2147483648", "-2147483648", "-2147483649", "4294967295", "4294967296", "-1",
        "9223372036854775807", "9223372036854775808", "-9223372036854775808", "-9223372036854775809",
        "18446744073709551615", "18446744073709551616", "-18446744073709551615", "99999999999999999999999999999999999",
        "00000000000000000000000000000000000000000000000000000000000000000000000001", "65535", "65536", "32768",
        "-32769", "1 2", "3\n4", "2", "01", "1e5 ", "+1.5 ", "+-1 ", "-1.5e+07\n", "1.5e ", ".5 ", "\n\t 5 ",
        "   ", " \r\n", "\v\f-2.5e-01 x", " \n 1 2", "  - 1", " x", "  +.5e1"};
    // Every text goes through every type, also where it does not fit: "1.5" as an int stops at the
    // point with 1 and leaves ".5", "65536" overflows an unsigned short, and "2" as a bool fails
    // yet stores true.
    for (const std::string& text : texts) {
        ExpectSameReading<bool>(text);
        ExpectSameReading<short>(text);
        ExpectSameReading<unsigned short>(text);
        ExpectSameReading<int>(text);
        ExpectSameReading<unsigned int>(text);
        ExpectSameReading<long>(text);
        ExpectSameReading<unsigned long>(text);
        ExpectSameReading<long long>(text);
        ExpectSameReading<unsigned long long>(text);
        ExpectSameReading<float>(text);
        ExpectSameReading<double>(text);
    }
}

// Decimal texts of every length and scale, and floats' exact halfway points
// (ties go to the even float).
TEST(ArchiveNumbers, ReadsGeneratedDecimalsAsTheStandardReaderDoes) {
    std::mt19937 random(7);
    // A count of 0 gives an empty string, so the fraction below may be a bare point, as in "12.".
    auto digits = [&](int count) {
        std::string text;
        for (int i = 0; i < count; ++i) {
            text += static_cast<char>('0' + random() % 10);
        }
        return text;
    };
    for (int i = 0; i < 3000; ++i) {
        std::string text = random() % 3 == 0 ? "-" : "";
        text += digits(1 + static_cast<int>(random() % 20));
        if (random() % 2 == 0) {
            text += "." + digits(static_cast<int>(random() % 12));
        }
        if (random() % 3 != 0) {
            // One or two exponent digits reach e+99 and e-99, beyond the range of float but not of
            // double, so overflow and underflow of floats are met here too.
            text += (random() % 2 == 0 ? "e-" : "e+") + digits(1 + static_cast<int>(random() % 2));
        }
        // The space ends the number before the text ends, so the reader stops at a character and
        // not at the end of the stream.
        ExpectSameReading<float>(text + " ");
        ExpectSameReading<double>(text + " ");
    }
    for (int i = 0; i < 500; ++i) {
        // Large ones have short integer halfway points, small ones long fractions.
        const float low = i % 2 == 0 ? std::uniform_real_distribution<float>(1.7e7f, 1e15f)(random)
                                     : std::uniform_real_distribution<float>(-1e6f, 1e6f)(random);
        // The neighbour just above low. Their sum is exact in double, and so is its half: 17000000
        // and 17000002 give 17000001, a tie that must go to 17000000, whose mantissa is even.
        const float high = std::nextafter(low, std::numeric_limits<float>::infinity());
        std::ostringstream out;
        // The default precision of 6 would round the midpoint away from the tie; 40 digits keep
        // it.
        out << std::setprecision(40) << (static_cast<double>(low) + static_cast<double>(high)) / 2 << ' ';
        ExpectSameReading<float>(out.str());
    }
}

TEST(ArchiveNumbers, WritesAndReadsBackFloatingPointAsTheStandardFacetsDo) {
    std::vector<double> doubles = {0.0,  -0.0, 1.0,  -1.0, 0.1,    1e-300, 5e-324, 1.7976931348623157e308,
                                   1e22, 1e23, 12.5, 1e15, 123456.0, 2.5e-5, std::numeric_limits<double>::infinity(),
                                   std::nan("")};
    std::mt19937_64 random(11);
    for (int i = 0; i < 4000; ++i) {
        // Random bits spread over all exponents, which a uniform distribution would hardly do; the
        // patterns that are infinities or NaNs are dropped.
        const uint64_t bits = random();
        double value = 0;
        std::memcpy(&value, &bits, sizeof value);
        if (std::isfinite(value)) {
            doubles.push_back(value);
        }
        // Adds values of everyday size, which random bits seldom give.
        doubles.push_back(std::uniform_real_distribution<double>(-200.0, 200.0)(random));
    }
    // Every kind of float, as the archives write most numbers.
    for (int i = 0; i < 200000; ++i) {
        const auto bits = static_cast<uint32_t>(random());
        float value = 0;
        std::memcpy(&value, &bits, sizeof value);
        if (std::isfinite(value)) {
            ASSERT_EQ(Written(value, true), Written(value, false));
        }
    }
    for (const double value : doubles) {
        const std::string text = Written(value, false);
        ASSERT_EQ(Written(value, true), text);
        // Infinity and NaN are compared as written text only; the reading check is kept to finite
        // values.
        if (std::isfinite(value)) {
            ExpectSameReading<double>(text);
        }
        const auto single = static_cast<float>(value);
        const std::string singleText = Written(single, false);
        ASSERT_EQ(Written(single, true), singleText);
        // Tested again after the cast, since a finite double such as 1e300 becomes infinite as a
        // float.
        if (std::isfinite(single)) {
            ExpectSameReading<float>(singleText);
        }
    }
}

TEST(ArchiveNumbers, WritesIntegersAsTheStandardFacetsDo) {
    // The smallest value comes from numeric_limits because its digits without the sign do not fit
    // a long long literal.
    for (const long long value : {0LL, 1LL, -1LL, 42LL, -2147483648LL, 9223372036854775807LL,
                                  static_cast<long long>(std::numeric_limits<long long>::min())}) {
        EXPECT_EQ(Written(value, true), Written(value, false));
        // The narrowing casts make further cases: 9223372036854775807 becomes -1 as an int, and -1
        // becomes the largest value of an unsigned type.
        EXPECT_EQ(Written(static_cast<int>(value), true), Written(static_cast<int>(value), false));
        EXPECT_EQ(Written(static_cast<unsigned long long>(value), true),
                  Written(static_cast<unsigned long long>(value), false));
        EXPECT_EQ(Written(static_cast<short>(value), true), Written(static_cast<short>(value), false));
        EXPECT_EQ(Written(static_cast<unsigned>(value), true), Written(static_cast<unsigned>(value), false));
    }
    // Forms the archives never use still come out as the standard facets write them.
    std::ostringstream standard;
    std::ostringstream fast;
    cdz::files::ArchiveNumbers::Imbue(fast);
    // The same chain goes to both streams, so flags, width, fill and precision must act alike: "ff
    // ....42 +5 2.500 1.250 1.000E+10".
    for (std::ostringstream* out : {&standard, &fast}) {
        *out << std::hex << 255 << ' ' << std::dec << std::setw(6) << std::setfill('.') << 42 << ' ' << std::showpos
             << 5 << std::noshowpos << ' ' << std::fixed << std::setprecision(3) << 2.5 << ' ' << 1.25 << std::defaultfloat
             << ' ' << std::uppercase << std::scientific << 1e10;
    }
    EXPECT_EQ(fast.str(), standard.str());
}

}  // namespace
