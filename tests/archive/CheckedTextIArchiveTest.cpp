#include "archive/CheckedTextIArchive.h"

#include "BlockBuffer.h"
#include "FileText.h"

#include "archive/TextOArchive.h"
#include "sets/ProductionInfo.h"

#include <boost/archive/archive_exception.hpp>
#include <boost/archive/text_iarchive.hpp>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/export.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/tracking.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iomanip>
#include <limits>
#include <locale>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

// Classes read through pointers of either of two bases. In a Part the
// Weighted base lies after the Named one, so a Weighted pointer to a Part is
// not the Part's own address.
namespace checked_pointers {

struct Named {
    virtual ~Named() = default;
    std::string name;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/) {
        ar & name;
    }
};

struct Weighted {
    virtual ~Weighted() = default;
    float weight = 0;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/) {
        ar & weight;
    }
};

struct Part : Named, Weighted {
    int count = 0;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/) {
        ar & boost::serialization::base_object<Named>(*this) & boost::serialization::base_object<Weighted>(*this) &
            count;
    }
};

struct Light : Weighted {
    int lumens = 0;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/) {
        ar & boost::serialization::base_object<Weighted>(*this) & lumens;
    }
};

// Related to none of the others.
struct Stray {
    virtual ~Stray() = default;
    int stray = 0;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/) {
        ar & stray;
    }
};

}  // namespace checked_pointers

BOOST_CLASS_TRACKING(checked_pointers::Named, boost::serialization::track_never)
BOOST_CLASS_TRACKING(checked_pointers::Weighted, boost::serialization::track_never)
BOOST_CLASS_TRACKING(checked_pointers::Part, boost::serialization::track_never)
BOOST_CLASS_TRACKING(checked_pointers::Light, boost::serialization::track_never)
BOOST_CLASS_TRACKING(checked_pointers::Stray, boost::serialization::track_never)
BOOST_CLASS_EXPORT_GUID(checked_pointers::Part, "CheckedPart")
BOOST_CLASS_EXPORT_GUID(checked_pointers::Light, "CheckedLight")
BOOST_CLASS_EXPORT_GUID(checked_pointers::Stray, "CheckedStray")

namespace {

std::string WrittenShow() {
    ProductionInfo show;
    show.SetName("Show");
    show.SetNumberOfSegments(2);
    std::ostringstream out;
    {
        cdz::files::TextOArchive archive(out);
        archive << show;
    }
    return out.str();
}

bool ReadsShow(const std::string& text) {
    std::istringstream in(text);
    ProductionInfo show;
    try {
        cdz::files::CheckedTextIArchive archive(in);
        archive >> show;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// The show file: its info, the name texts, the vector of segment pointers and the
// first segment's pointer record, which introduces class id 3.
TEST(CheckedTextIArchive, RefusesNegativeClassIdsAndBackReferencesThatNoFileHolds) {
    const std::string good = WrittenShow();
    ASSERT_TRUE(ReadsShow(good));
    const std::string head = "22 serialization::archive 18 0 0 ";
    ASSERT_EQ(good.rfind(head, 0), 0u) << good;
    const size_t segments = good.find(" 0 0 2 0 3 ");
    ASSERT_NE(segments, std::string::npos) << good;
    struct Case {
        const char* name;
        std::string text;
    };
    auto replaced = [&](size_t at, size_t length, const std::string& with) {
        return std::string(good).replace(at, length, with);
    };
    for (const Case& c : {Case{"negative class id", replaced(segments, 11, " 0 0 2 0 -5 ")},
                          // The show tracked, and its first segment a reference back to it.
                          Case{"reference back", replaced(0, head.size(), "22 serialization::archive 18 1 0 0 ")
                                                     .replace(segments + 2, 11, " 0 0 2 0 0 0 ")}}) {
        EXPECT_FALSE(ReadsShow(c.text)) << c.name;
    }
}

// A number read alone: refused, or its value and what is left after it.
template <class T>
struct Outcome {
    bool refused = false;
    T value{};
    std::string rest;
};

// What an archive of the kind makes of the text: the value or a refusal, and what is left.
template <class Archive, class T>
Outcome<T> ReadWith(std::istream& in) {
    Outcome<T> outcome;
    try {
        Archive archive(in, boost::archive::no_header);
        archive >> outcome.value;
    } catch (const boost::archive::archive_exception&) {
        outcome.refused = true;
    }
    in.clear();
    std::getline(in, outcome.rest, '\0');
    return outcome;
}

template <class T>
Outcome<T> ReadByLibrary(const std::string& text) {
    std::istringstream in(text);
    return ReadWith<boost::archive::text_iarchive, T>(in);
}

// block 0: the whole text in one block of the stream's buffer.
template <class T>
Outcome<T> ReadByChecked(const std::string& text, size_t block) {
    cdz::test::BlockBuffer buffer(text, block == 0 ? text.size() + 1 : block);
    std::istream in(&buffer);
    return ReadWith<cdz::files::CheckedTextIArchive, T>(in);
}

template <class T>
void ExpectReadAsTheLibraryReads(const std::string& text) {
    const Outcome<T> library = ReadByLibrary<T>(text);
    for (const size_t block : {size_t(0), size_t(1), size_t(5)}) {
        const Outcome<T> checked = ReadByChecked<T>(text, block);
        SCOPED_TRACE("'" + text + "' as " + typeid(T).name() + " in blocks of " + std::to_string(block));
        ASSERT_EQ(checked.refused, library.refused);
        if (!library.refused) {
            EXPECT_EQ(std::memcmp(&checked.value, &library.value, sizeof(T)), 0) << checked.value << " vs "
                                                                                 << library.value;
            EXPECT_EQ(checked.rest, library.rest);
        }
    }
}

// Each text as it stands and after the one space the writer puts before every
// value, which the reader takes in a path of its own.
template <class... T>
void ExpectReadAsTheLibraryReadsAs(const std::string& text) {
    (ExpectReadAsTheLibraryReads<T>(text), ...);
    (ExpectReadAsTheLibraryReads<T>(" " + text), ...);
}

TEST(CheckedTextIArchive, ReadsEveryNumberAsTheLibrarysArchiveDoes) {
    const std::vector<std::string> texts = {
        "0 ", "7 ", "-7 ", "+7 ", "  42 rest", "007 ", "-0 ", "+ ", "- ", "", " ", "x", "12x ", "1.5 ", "-1.5e3 ",
        "1e ", "1e+ ", "1e-2 ", "1E5 ", ".5 ", "5. ", ". ", "-.5 ", "1..2 ", "1e5.3 ", "e5 ", "nan ", "inf ",
        "-inf ", "0x1A ", "1,5 ", "1e400 ", "-1e-400 ", "1e39 ", "1e-46 ", "3.40282357e+38 ", "2147483648 ",
        "-2147483649 ", "4294967296 ", "-1 ", "18446744073709551616 ", "65536 ", "32768 ", "-32769 ", "1 2",
        "3\n4", "2", "\n\t 5 ", "\v\f-2.5e-01 x", "  - 1", "1.000000000e+00 ", "-0.000000000e+00 ",
        "1.677721600e+07 ", "1.677721700e+07 ", "1.677721800e+07 ", "3.333333433e-01 ", "1.000000000e-10 ",
        "1.000000000e-11 ", "1.234567890e+10 ", "9.999999999e+09 ", "1.000000000e+38 ", "1.401298464e-45 ",
        "1.000000000e+00", "1.000000000e+001 ", "1.000000000e+0x ", "1.00000000x0e+00 ", "1.0000000000e+00 ",
        "-1.000000000e+00\n", "1.0000000000000000e+00 ", "9.0071992547409920e+15 ", "9.0071992547409930e+15 ",
        "1.0000000000000000e+22 ", "1.0000000000000000e+23 ", "4.9406564584124654e-324 ", "1.5e-320 ",
        "999999999999999999 ", "-999999999999999999 ", "1000000000000000000 ", "9223372036854775807 ",
        "-9223372036854775808 ", "9223372036854775808 ", "0000000000000000000000042 ", "-0000000000000000000001 ",
        "127 ", "128 ", "-128 ", "-129 ", "255 ", "256 ", "32767 ", "-32768 ", "2147483647 ", "-2147483648 ",
        "0.500000000e+00 ", "0.000000001e+00 ", "-0.000000000e+05 ", "1.234567800e+00 ", "9.999999999e-11 ",
        "1.000000000e+10 ", "1.000000000e+11 ", "1.000000000e+00\t", "1.000000000e+00x", "1.000000000E+00 ",
        "1.000000000e*00 ", "1,000000000e+00 ", "1.00000000-0e+00 ", "--1.000000000e+00 ", "+1.000000000e+00 ",
        "1.600000000e+01\n", "1.677721700e+07\v", "-9.000000000e-10 ",
        // A digit times a power of ten, the most of a drill's floats, at the ends of its range.
        "9.000000000e+10 ", "9.000000000e-10 ", "9.000000000e+11 ", "9.000000000e-11 ", "0.000000000e+99 ",
        "-0.000000000e-99 ", "7.000000000e+00", "7.000000000e+00x", "7.000000000e+0a ", "7.00000000a0e+00 ",
        "7.000000001e+00 ", "7.100000000e+00 ", "7.000000000e+1 ", "7.000000000f+01 ", "7.000000000e+01\r",
        // Ten digits, more than a float holds: ties between two floats (to the
        // even one), their neighbours, and the ends of the exact powers of ten.
        "1.073741856e+09 ", "-1.073741856e+09 ", "1.073741855e+09 ", "1.073741857e+09 ", "3.355443400e+07 ",
        "1.677721900e+07 ", "1.234567891e+22 ", "1.234567891e-22 ", "1.234567891e+23 ", "1.234567891e-23 ",
        "9.999999999e+32 ", "2.345678901e+01 ",
        // Up to four digits, and the first lengths past them.
        "9999 ", "09999 ", "99999 ", "1705\n", "1705x", "170 5", "12\t", "1", "12", "123", "1234", "-1705 ",
        "+1705 "};
    for (const std::string& text : texts) {
        ExpectReadAsTheLibraryReadsAs<bool, char, unsigned char, short, unsigned short, int, unsigned int, long,
                                      unsigned long, long long, unsigned long long, float, double>(text);
    }
}

// A decimal comma where the program runs: a file reads as it does anywhere.
struct CommaNumbers : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

TEST(CheckedTextIArchive, ReadsNumbersAlikeUnderADecimalCommaLocale) {
    const std::string text = " 1.500000000e+00 -2.000000000e+01 1.5 +2.5 1705 12345 1 3,5 ";
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaNumbers));
    struct Restore {
        std::locale previous;
        ~Restore() { std::locale::global(previous); }
    } restore{previous};
    for (const size_t block : {size_t(0), size_t(3)}) {
        cdz::test::BlockBuffer buffer(text, block == 0 ? text.size() + 1 : block);
        std::istream in(&buffer);
        cdz::files::CheckedTextIArchive archive(in, boost::archive::no_header);
        float writerForm = 0;
        float negative = 0;
        double shortForm = 0;
        float withSign = 0;
        int kind = 0;
        int count = 0;
        bool truth = false;
        archive >> writerForm >> negative >> shortForm >> withSign >> kind >> count >> truth;
        EXPECT_EQ(writerForm, 1.5f) << block;
        EXPECT_EQ(negative, -20.0f) << block;
        EXPECT_EQ(shortForm, 1.5) << block;
        EXPECT_EQ(withSign, 2.5f) << block;
        EXPECT_EQ(kind, 1705) << block;
        EXPECT_EQ(count, 12345) << block;
        EXPECT_TRUE(truth) << block;
        // "3,5" is no number here either: the 3 is read and the comma refused.
        int whole = 0;
        archive >> whole;
        EXPECT_EQ(whole, 3) << block;
        EXPECT_THROW(archive >> whole, boost::archive::archive_exception) << block;
    }
}

// Texts are a length, one character (the writer's space), then that many
// characters, whatever they are; a text cut short is refused.
TEST(CheckedTextIArchive, ReadsTextsAsTheLibrarysArchiveDoes) {
    const std::vector<std::string> texts = {"5 hello rest", "0  next", "0 ", "3 a b", "3\nabc ", "2 \n\nx", "1  ",
                                            "6 spaces", "12 a text here and more", "  3 abc", "x", ""};
    for (const std::string& text : texts) {
        const Outcome<std::string> library = ReadByLibrary<std::string>(text);
        for (const size_t block : {size_t(0), size_t(1), size_t(4), size_t(7)}) {
            const Outcome<std::string> checked = ReadByChecked<std::string>(text, block);
            SCOPED_TRACE("'" + text + "' in blocks of " + std::to_string(block));
            ASSERT_EQ(checked.refused, library.refused);
            if (!library.refused) {
                EXPECT_EQ(checked.value, library.value);
                EXPECT_EQ(checked.rest, library.rest);
            }
        }
    }
    // The library's own archive takes these as far as they go.
    for (const std::string& text : {std::string("4 abc"), std::string("3 "), std::string("2 a")}) {
        for (const size_t block : {size_t(0), size_t(1), size_t(4)}) {
            EXPECT_TRUE(ReadByChecked<std::string>(text, block).refused) << text << " in blocks of " << block;
        }
    }
}

// A buffer that hands its characters out one by one, with no block to read in.
class UnbufferedBuffer : public std::streambuf {
public:
    explicit UnbufferedBuffer(std::string text) : _text(std::move(text)) {}

protected:
    int_type underflow() override {
        return _at < _text.size() ? traits_type::to_int_type(_text[_at]) : traits_type::eof();
    }
    int_type uflow() override {
        return _at < _text.size() ? traits_type::to_int_type(_text[_at++]) : traits_type::eof();
    }

private:
    std::string _text;
    size_t _at = 0;
};

TEST(CheckedTextIArchive, ReadsFromABufferWithoutBlocks) {
    UnbufferedBuffer buffer("  12 -3.500000000e+00 1 4 text 2.5");
    std::istream in(&buffer);
    cdz::files::CheckedTextIArchive archive(in, boost::archive::no_header);
    int whole = 0;
    float value = 0;
    bool truth = false;
    std::string text;
    double last = 0;
    archive >> whole >> value >> truth >> text >> last;
    EXPECT_EQ(whole, 12);
    EXPECT_EQ(value, -3.5f);
    EXPECT_TRUE(truth);
    EXPECT_EQ(text, "text");
    EXPECT_EQ(last, 2.5);
}

// The writer's float form with every kind of digits and scale, shorter
// decimals, and exact halfway points between floats (ties go to the even one).
TEST(CheckedTextIArchive, ReadsGeneratedDecimalsAsTheLibrarysArchiveDoes) {
    std::mt19937 random(5);
    auto digits = [&](int count) {
        std::string text;
        for (int i = 0; i < count; ++i) {
            text += static_cast<char>('0' + random() % 10);
        }
        return text;
    };
    auto exponent = [&] {
        const int value = static_cast<int>(random() % 50);
        return std::string(random() % 2 == 0 ? "e-" : "e+") + (value < 10 ? "0" : "") + std::to_string(value);
    };
    for (int i = 0; i < 3000; ++i) {
        const std::string sign = random() % 3 == 0 ? "-" : "";
        // Mostly round figures, as a drill holds them.
        std::string fraction = digits(static_cast<int>(random() % 4));
        fraction += std::string(9 - fraction.size(), '0');
        if (random() % 2 == 0) {
            fraction = digits(9);
        }
        ExpectReadAsTheLibraryReadsAs<float, double>(sign + digits(1) + "." + fraction + exponent() + " ");
        std::string shortForm = sign + digits(1 + static_cast<int>(random() % 8));
        if (random() % 2 == 0) {
            shortForm += "." + digits(static_cast<int>(random() % 6));
        }
        if (random() % 2 == 0) {
            shortForm += exponent();
        }
        ExpectReadAsTheLibraryReadsAs<float, double>(shortForm + " ");
    }
    // The writer's form with every count of zeros ending its decimals.
    for (int i = 0; i < 2000; ++i) {
        const int kept = i % 10;
        const std::string fraction = digits(kept) + std::string(9 - kept, '0');
        const std::string first = i % 7 == 0 ? "0" : digits(1);
        const std::string sign = random() % 2 == 0 ? "-" : "";
        ExpectReadAsTheLibraryReadsAs<float, double>(sign + first + "." + fraction + exponent() + " ");
    }
    // Floats of every size as the writer writes them, mostly needing all ten digits.
    for (int i = 0; i < 3000; ++i) {
        const uint32_t bits = static_cast<uint32_t>(random());
        float value = 0;
        std::memcpy(&value, &bits, sizeof value);
        if (!std::isfinite(value)) {
            continue;
        }
        char text[64];
        std::snprintf(text, sizeof text, "%.9e ", static_cast<double>(value));
        ExpectReadAsTheLibraryReadsAs<float>(text);
    }
    for (int i = 0; i < 300; ++i) {
        const float low = i % 2 == 0 ? std::uniform_real_distribution<float>(1.7e7f, 1e15f)(random)
                                     : std::uniform_real_distribution<float>(-1e6f, 1e6f)(random);
        const float high = std::nextafter(low, std::numeric_limits<float>::infinity());
        std::ostringstream out;
        out << std::setprecision(40) << (static_cast<double>(low) + static_cast<double>(high)) / 2 << ' ';
        ExpectReadAsTheLibraryReads<float>(out.str());
    }
}

// Pointers declared as either base, to objects of classes met through both
// and of several classes met through one, interleaved and repeated, with null
// ones: each object read whole and reached at its base, as the library reads them.
TEST(CheckedTextIArchive, ReadsPointersThroughEitherBaseAsTheLibrarysArchiveDoes) {
    using namespace checked_pointers;
    // 'N' a Named pointer to a Part, 'W' a Weighted one to a Part, 'L' a
    // Weighted one to a Light, '0' a null Weighted one.
    const std::string order = "WNLWW0NLLNWLW0WN";
    std::ostringstream out;
    {
        cdz::files::TextOArchive archive(out);
        for (size_t i = 0; i < order.size(); ++i) {
            const int n = static_cast<int>(i);
            if (order[i] == 'L') {
                Light light;
                light.weight = 0.5f * n;
                light.lumens = 100 + n;
                const Weighted* pointer = &light;
                archive << pointer;
            } else if (order[i] == '0') {
                const Weighted* pointer = nullptr;
                archive << pointer;
            } else {
                Part part;
                part.name = "part " + std::to_string(n);
                part.weight = 1.5f * n;
                part.count = n;
                if (order[i] == 'N') {
                    const Named* pointer = &part;
                    archive << pointer;
                } else {
                    const Weighted* pointer = &part;
                    archive << pointer;
                }
            }
        }
    }
    // What each pointer read reaches, told through the pointer itself.
    auto readAll = [&](auto& archive) {
        std::vector<std::string> seen;
        for (const char kind : order) {
            if (kind == 'N') {
                Named* pointer = nullptr;
                archive >> pointer;
                const std::unique_ptr<Named> owned(pointer);
                const Part* part = dynamic_cast<const Part*>(pointer);
                seen.push_back(part == nullptr ? "not a part"
                                               : "part " + pointer->name + " " + std::to_string(part->weight) + " " +
                                                     std::to_string(part->count));
            } else {
                Weighted* pointer = nullptr;
                archive >> pointer;
                const std::unique_ptr<Weighted> owned(pointer);
                if (pointer == nullptr) {
                    seen.push_back("null");
                } else if (const Part* part = dynamic_cast<const Part*>(pointer)) {
                    seen.push_back("part " + part->name + " " + std::to_string(pointer->weight) + " " +
                                   std::to_string(part->count));
                } else if (const Light* light = dynamic_cast<const Light*>(pointer)) {
                    seen.push_back("light " + std::to_string(pointer->weight) + " " + std::to_string(light->lumens));
                } else {
                    seen.push_back("unknown");
                }
            }
        }
        return seen;
    };
    std::istringstream libraryIn(out.str());
    boost::archive::text_iarchive library(libraryIn);
    const std::vector<std::string> expected = readAll(library);
    ASSERT_EQ(expected.size(), order.size());
    EXPECT_EQ(expected[0], "part part 0 0.000000 0");
    EXPECT_EQ(expected[2], "light 1.000000 102");
    for (const size_t block : {size_t(0), size_t(7)}) {
        cdz::test::BlockBuffer buffer(out.str(), block == 0 ? out.str().size() + 1 : block);
        std::istream in(&buffer);
        cdz::files::CheckedTextIArchive checked(in);
        EXPECT_EQ(readAll(checked), expected) << "blocks of " << block;
    }
}

// A class id that fitted one pointer's class, read again through a pointer
// of a class it does not derive from: refused, as every such record is.
TEST(CheckedTextIArchive, RefusesAClassMetBeforeThroughAPointerItDoesNotFit) {
    using namespace checked_pointers;
    std::ostringstream out;
    {
        cdz::files::TextOArchive archive(out);
        Part part;
        const Weighted* pointer = &part;
        archive << pointer << pointer << pointer;
    }
    // The first record names the Part's class, the second gives its class id
    // through the same pointer class, and the third gives it again, read here
    // through a Stray pointer.
    std::istringstream in(out.str());
    cdz::files::CheckedTextIArchive archive(in);
    for (int i = 0; i < 2; ++i) {
        Weighted* read = nullptr;
        archive >> read;
        const std::unique_ptr<Weighted> owned(read);
        ASSERT_NE(dynamic_cast<Part*>(read), nullptr);
    }
    Stray* stray = nullptr;
    EXPECT_THROW(archive >> stray, boost::archive::archive_exception);
    EXPECT_EQ(stray, nullptr);
}

}  // namespace
