#include "archive/CheckedTextIArchive.h"

#include "archive/ArchiveNumbers.h"
#include "archive/BufferWindow.h"

#include <boost/archive/archive_exception.hpp>
#include <boost/archive/detail/basic_pointer_iserializer.hpp>
#include <boost/serialization/extended_type_info.hpp>
#include <boost/serialization/void_cast.hpp>
#include <boost/archive/impl/archive_serializer_map.ipp>
#include <boost/archive/impl/basic_text_iarchive.ipp>
#include <boost/serialization/throw_exception.hpp>

#include <algorithm>
#include <charconv>
#include <string>
#include <cstring>
#include <limits>
#include <cstdint>
#include <utility>

// The library's templates that its own text archive builds in its library.
template class boost::archive::basic_text_iarchive<cdz::files::CheckedTextIArchive>;
template class boost::archive::detail::archive_serializer_map<cdz::files::CheckedTextIArchive>;

namespace cdz::files {

namespace {

// The stream reads what the archive does not take from the buffer itself (a
// number split across the buffer's blocks, or one the standard reader reads
// otherwise): with the number facets, which skip the spaces before a number.
std::istream& prv_WithArchiveNumbers(std::istream& in) {
    ArchiveNumbers::ImbueForArchiveReading(in);
    return in;
}

// from_chars reads what the standard reader reads whenever the token starts
// as a decimal number does: it also takes "inf", "nan" and the like, which the
// standard reader refuses, and no '+', which the standard reader takes.
template <class T>
bool prv_StartsDecimal(const char* first, const char* last) {
    if (first != last && *first == '-') {
        if constexpr (std::is_unsigned_v<T>) {
            return false;
        }
        ++first;
    }
    if (first == last) {
        return false;
    }
    if constexpr (std::is_floating_point_v<T>) {
        return ArchiveNumbers::IsDigit(*first) || *first == '.';
    } else {
        return ArchiveNumbers::IsDigit(*first);
    }
}

// Eight decimal digits in one word, as the word holds them: all digits?
bool prv_EightDigits(uint64_t word) {
    return (((word + 0x4646464646464646) | (word - 0x3030303030303030)) & 0x8080808080808080) == 0;
}

// ... and their value, worked on two, four, then eight digits at once.
uint32_t prv_EightDigitsValue(uint64_t word) {
    word -= 0x3030303030303030;
    word = (word * 10) + (word >> 8);
    const uint64_t mask = 0x000000FF000000FF;
    word = (((word & mask) * (100 + (1000000ULL << 32))) + (((word >> 16) & mask) * (1 + (10000ULL << 32)))) >> 32;
    return static_cast<uint32_t>(word);
}

// value / 10^zeros for zeros 0..9, each a division by a constant.
uint64_t prv_DropZeros(uint64_t value, int zeros) {
    switch (zeros) {
        case 1: return value / 10;
        case 2: return value / 100;
        case 3: return value / 1000;
        case 4: return value / 10000;
        case 5: return value / 100000;
        case 6: return value / 1000000;
        case 7: return value / 10000000;
        case 8: return value / 100000000;
        case 9: return value / 1000000000;
        default: return value;
    }
}

// The digits of a decimal number as an integer and a power of ten; false for
// more digits than 64 bits hold, or no digits, or an 'e' with no exponent.
bool prv_Decimal(const char* p, const char* last, const char*& end, uint64_t& mantissa, int& exponent) {
    mantissa = 0;
    exponent = 0;
    // The writer's own form of a float, "d.ddddddddde+dd", read at once.
    const auto digit = ArchiveNumbers::IsDigit;
    if (last - p >= 16 && digit(p[0]) && p[1] == '.' && digit(p[10]) && p[11] == 'e' && (p[12] == '+' || p[12] == '-') &&
        digit(p[13]) && digit(p[14]) && !digit(p[15])) {
        uint64_t word = 0;
        std::memcpy(&word, p + 2, sizeof word);
        if (prv_EightDigits(word)) {
            mantissa = static_cast<uint64_t>(p[0] - '0') * 1000000000 + uint64_t(prv_EightDigitsValue(word)) * 10 +
                       static_cast<uint64_t>(p[10] - '0');
            // The zeros that end the decimals, dropped here at once: most
            // numbers of a drill have few digits.
            int zeros = 0;
            if (p[10] == '0') {
                // A '0' is a zero byte here; the last decimal is the word's top byte.
                const uint64_t marked = word ^ 0x3030303030303030;
                zeros = marked == 0 ? 9 : 1 + __builtin_clzll(marked) / 8;
            }
            mantissa = prv_DropZeros(mantissa, zeros);
            const int written = (p[13] - '0') * 10 + (p[14] - '0');
            exponent = (p[12] == '-' ? -written : written) - 9 + zeros;
            end = p + 15;
            return true;
        }
    }
    int significant = 0;
    bool anyDigit = false;
    auto take = [&](char c) {
        anyDigit = true;
        if (mantissa == 0 && c == '0') {
            return true;
        }
        if (++significant > 19) {
            return false;
        }
        mantissa = mantissa * 10 + static_cast<uint64_t>(c - '0');
        return true;
    };
    for (; p != last && ArchiveNumbers::IsDigit(*p); ++p) {
        if (!take(*p)) {
            return false;
        }
    }
    if (p != last && *p == '.') {
        for (++p; p != last && ArchiveNumbers::IsDigit(*p); ++p) {
            if (!take(*p)) {
                return false;
            }
            --exponent;
        }
    }
    if (!anyDigit) {
        return false;
    }
    if (p != last && (*p == 'e' || *p == 'E')) {
        ++p;
        const bool negativeExponent = p != last && *p == '-';
        if (p != last && (*p == '-' || *p == '+')) {
            ++p;
        }
        if (p == last || !ArchiveNumbers::IsDigit(*p)) {
            return false;
        }
        int written = 0;
        for (int count = 0; p != last && ArchiveNumbers::IsDigit(*p); ++p, ++count) {
            if (count == 4) {
                return false;
            }
            written = written * 10 + (*p - '0');
        }
        exponent += negativeExponent ? -written : written;
    }
    end = p;
    return true;
}

// mantissa * 10^exponent in T, one correctly rounded operation where the
// mantissa and the power are exact in T (for a float: mantissa to 2^24 and
// exponent within 10; for a double: to 2^53 and within 22).
template <class T>
[[gnu::always_inline]] inline T prv_TimesPowerOfTen(uint64_t mantissa, int exponent) {
    static constexpr T kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                         1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const T exact = static_cast<T>(mantissa);
    return exponent >= 0 ? exact * kPowersOfTen[exponent] : exact / kPowersOfTen[-exponent];
}

// Clinger's fast path, as from_chars takes it too: a decimal number whose
// digits, trailing zeros dropped, make an integer the type holds exactly,
// scaled by a power of ten it also holds exactly, is one correctly rounded
// multiplication or division. Most numbers of a drill are of this kind (0, 1,
// 0.5, whole steps). False, with nothing taken, for anything else.
template <class T>
bool prv_QuickFloat(const char* first, const char* last, const char*& end, T& value) {
    constexpr uint64_t kLargest = std::is_same_v<T, float> ? (uint64_t(1) << 24) : (uint64_t(1) << 53);
    constexpr int kPowers = std::is_same_v<T, float> ? 10 : 22;
    const bool negative = first != last && *first == '-';
    uint64_t mantissa = 0;
    int exponent = 0;
    const char* p = nullptr;
    if (!prv_Decimal(negative ? first + 1 : first, last, p, mantissa, exponent)) {
        return false;
    }
    if (mantissa == 0) {
        value = negative ? -T(0) : T(0);
        end = p;
        return true;
    }
    if (mantissa % 1000000000 == 0) {
        mantissa /= 1000000000;
        exponent += 9;
    }
    while (mantissa % 10 == 0) {
        mantissa /= 10;
        ++exponent;
    }
    if (mantissa > kLargest || exponent < -kPowers || exponent > kPowers) {
        return false;
    }
    const T result = prv_TimesPowerOfTen<T>(mantissa, exponent);
    value = negative ? -result : result;
    end = p;
    return true;
}

// Most floats of a drill need all ten digits (positions, angles), more than
// a float holds exactly: m * 10^e worked out in double is one correct rounding
// of the exact value, and rounding that to float is the float nearest the
// exact value unless the double lies right on the midpoint of two floats (no
// midpoint, itself a double, can lie between the exact value and its nearest
// double). That case, and exponents past the exact powers, are left to the
// general reader. m is below 2^34 and the value within 1e-22 to 1e32: a
// normal float.
bool prv_FloatThroughDouble(uint64_t mantissa, int exponent, float& value) {
    if (exponent < -22 || exponent > 22) {
        return false;
    }
    const double rounded = prv_TimesPowerOfTen<double>(mantissa, exponent);
    uint64_t bits = 0;
    std::memcpy(&bits, &rounded, sizeof bits);
    // The 29 bits a float drops from a double's 52: exactly half of them is a midpoint.
    constexpr uint64_t kDropped = (uint64_t(1) << 29) - 1;
    if ((bits & kDropped) == (uint64_t(1) << 28)) {
        return false;
    }
    value = static_cast<float>(rounded);
    return true;
}

// The writer's own form of a float, "d.ddddddddde+dd" (a '-' before it), then
// a space, read in two words where it lies: its pattern checked eight
// characters at a time, its digits worked out at once, then Clinger's fast path
// as above. False, with nothing taken, for anything else.
[[gnu::always_inline]] inline bool prv_WriterFloat(const char* first, const char* last, const char*& end,
                                                   float& value) {
    ArchiveNumbers::FloatWords words;
    if (first == last || !ArchiveNumbers::TakeFloatWords(first, last, words)) {
        return false;
    }
    const bool negative = words.negative;
    const char* const p = words.digits;
    const uint64_t head = words.head;
    const uint64_t tail = words.tail;
    const auto byte = [](uint64_t word, int i) { return static_cast<char>(word >> (8 * i)); };
    // A digit times a power of ten first, as nearly every float of a drill is.
    if (ArchiveNumbers::SignedDigitTimesPower(words, value)) {
        end = p + 15;
        return true;
    }
    // The digits checked with the point, 'e', its sign and the space taken for zeros.
    if (byte(head, 1) != '.' || byte(tail, 3) != 'e' || (byte(tail, 4) != '+' && byte(tail, 4) != '-') ||
        !ArchiveNumbers::IsSpace(byte(tail, 7)) || !prv_EightDigits((head & ~uint64_t(0xFF00)) | 0x3000) ||
        !prv_EightDigits((tail & 0x00FFFF0000FFFFFF) | 0x3000003030000000)) {
        return false;
    }
    // The nine decimals are p[2..10]: the first eight in one word, the ninth alone.
    const uint64_t decimals = (head >> 16) | (tail << 48);
    uint64_t mantissa = static_cast<uint64_t>(byte(head, 0) - '0') * 1000000000 +
                        uint64_t(prv_EightDigitsValue(decimals)) * 10 + static_cast<uint64_t>(byte(tail, 2) - '0');
    if (mantissa == 0) {
        value = negative ? -0.0f : 0.0f;
        end = p + 15;
        return true;
    }
    int zeros = 0;
    if (byte(tail, 2) == '0') {
        const uint64_t marked = decimals ^ 0x3030303030303030;
        zeros = marked == 0 ? 9 : 1 + __builtin_clzll(marked) / 8;
    }
    mantissa = prv_DropZeros(mantissa, zeros);
    const int written = (byte(tail, 5) - '0') * 10 + (byte(tail, 6) - '0');
    const int exponent = (byte(tail, 4) == '-' ? -written : written) - 9 + zeros;
    float result = 0.0f;
    if (mantissa <= (uint64_t(1) << 24) && exponent >= -10 && exponent <= 10) {
        result = prv_TimesPowerOfTen<float>(mantissa, exponent);
    } else if (!prv_FloatThroughDouble(mantissa, exponent, result)) {
        return false;
    }
    value = negative ? -result : result;
    end = p + 15;
    return true;
}

[[noreturn]] void prv_InputError() {
    boost::serialization::throw_exception(
        boost::archive::archive_exception(boost::archive::archive_exception::input_stream_error));
}

}  // namespace

CheckedTextIArchive::CheckedTextIArchive(std::istream& in, unsigned int flags)
    : basic_text_iprimitive<std::istream>(prv_WithArchiveNumbers(in), 0 != (flags & boost::archive::no_codecvt)),
      basic_text_iarchive<CheckedTextIArchive>(flags),
      _stream(&is) {
    _inputSize = std::numeric_limits<std::streamoff>::max();
    if (std::streambuf* buffer = in.rdbuf()) {
        const std::streamoff here = buffer->pubseekoff(0, std::ios::cur, std::ios::in);
        const std::streamoff end = buffer->pubseekoff(0, std::ios::end, std::ios::in);
        if (here >= 0 && end >= here) {
            _inputSize = end;
        }
        if (here >= 0) {
            buffer->pubseekpos(here, std::ios::in);
        }
    }
    if (0 == (flags & boost::archive::no_header)) {
        init();
    }
}

void CheckedTextIArchive::prv_CheckSize(std::size_t size, const char* what) {
    if (size == 0) {
        return;
    }
    // A size that the buffer's current block holds is within the input, told
    // without asking the buffer where it stands (a virtual call apiece).
    if (std::streambuf* const buffer = is.rdbuf(); buffer != nullptr) {
        const char* const next = BufferWindow::Next(*buffer);
        if (next != nullptr && static_cast<std::size_t>(BufferWindow::End(*buffer) - next) >= size) {
            return;
        }
    }
    std::streamoff left = _inputSize;
    if (_inputSize != std::numeric_limits<std::streamoff>::max()) {
        const std::streamoff at =
            is.rdbuf() != nullptr ? std::streamoff(is.rdbuf()->pubseekoff(0, std::ios::cur, std::ios::in)) : -1;
        if (at >= 0) {
            left = _inputSize - at;
        }
    }
    if (static_cast<unsigned long long>(size) > static_cast<unsigned long long>(std::max<std::streamoff>(left, 0))) {
        throw boost::archive::archive_exception(
            boost::archive::archive_exception::input_stream_error,
            (std::string(what) + " of " + std::to_string(size) + " items or characters, more than the " +
             std::to_string(std::max<std::streamoff>(left, 0)) + " characters left in the file")
                .c_str());
    }
}

void CheckedTextIArchive::prv_TooDeep() {
    throw boost::archive::archive_exception(
        boost::archive::archive_exception::input_stream_error,
        ("records nested more than " + std::to_string(kMostNesting) + " deep").c_str());
}

void CheckedTextIArchive::prv_EnterClass(const boost::archive::detail::basic_iserializer& serializer) {
    if (_classes.insert(&serializer).second) {
        _classTable.push_back(&serializer);
    }
}

void CheckedTextIArchive::prv_CheckPointerClass(const boost::archive::detail::basic_iserializer& serializer) {
    if (_pointerClass == nullptr) {
        return;
    }
    // A drill holds a few dozen such pairs, met again on every record.
    for (const FittingClass& fitting : _fittingClasses) {
        if (fitting.record == &serializer && fitting.pointer == _pointerClass) {
            return;
        }
    }
    // Any address will do: only whether a way up to the pointer's class exists counts.
    static const char somewhere[16] = {};
    if (boost::serialization::void_upcast(serializer.get_eti(), *_pointerClass, somewhere + 8) == nullptr) {
        throw boost::archive::archive_exception(
            boost::archive::archive_exception::unregistered_class,
            (std::string("a pointer record holds a class that does not belong there: ") +
             (serializer.get_eti().get_key() != nullptr ? serializer.get_eti().get_key() : "(unnamed)"))
                .c_str());
    }
    _fittingClasses.push_back(FittingClass{&serializer, _pointerClass});
}

void* CheckedTextIArchive::prv_Upcast(PointerKind& kind,
                                      const boost::archive::detail::basic_pointer_iserializer& record,
                                      const boost::serialization::extended_type_info& to, void* object) {
    for (const Upcast& upcast : kind.upcasts) {
        if (upcast.record == &record) {
            return static_cast<char*>(object) + upcast.offset;
        }
    }
    void* const upcast = const_cast<void*>(boost::serialization::void_upcast(record.get_eti(), to, object));
    if (upcast == nullptr) {
        boost::serialization::throw_exception(
            boost::archive::archive_exception(boost::archive::archive_exception::unregistered_class));
    }
    kind.upcasts.push_back(Upcast{&record, static_cast<char*>(upcast) - static_cast<char*>(object)});
    return upcast;
}

void CheckedTextIArchive::load(std::string& text) {
    ++_reads;
    std::size_t size = 0;
    *this >> size;
    // The space and the text where they lie whole in the buffer's block (which
    // the input then holds, as the size check below would find).
    if (std::streambuf* const buffer = is.rdbuf(); buffer != nullptr && is.good()) {
        const char* const next = BufferWindow::Next(*buffer);
        if (next != nullptr && static_cast<std::size_t>(BufferWindow::End(*buffer) - next) > size) {
            text.assign(next + 1, size);
            BufferWindow::Skip(*buffer, static_cast<int>(size + 1));
            return;
        }
    }
    prv_CheckSize(size, "a text");
    // The one space between the length and the text.
    is.get();
    // A text cut short is an error, and the field keeps what it held.
    std::string read(size, '\0');
    if (size > 0 && !is.read(read.data(), static_cast<std::streamsize>(size))) {
        prv_InputError();
    }
    text = std::move(read);
}

// Mostly the one space that the writer puts between two values: that is
// skipped here, anything else in prv_SkipRun.
[[gnu::always_inline]] inline bool CheckedTextIArchive::prv_SkipSpaces() {
    std::streambuf* const buffer = _stream->rdbuf();
    if (buffer == nullptr || _stream->rdstate() != std::ios::goodbit) {
        return false;
    }
    const char* const next = BufferWindow::Next(*buffer);
    if (next != nullptr && BufferWindow::End(*buffer) - next >= 2 && next[0] == ' ' && !ArchiveNumbers::IsSpace(next[1])) {
        BufferWindow::Skip(*buffer, 1);
        return true;
    }
    return prv_SkipRun(*buffer);
}

bool CheckedTextIArchive::prv_SkipRun(std::streambuf& buffer) {
    for (;;) {
        const char* const first = BufferWindow::Next(buffer);
        const char* const last = BufferWindow::End(buffer);
        const char* p = first;
        while (p != last && ArchiveNumbers::IsSpace(*p)) {
            ++p;
        }
        BufferWindow::Skip(buffer, static_cast<int>(p - first));
        if (p != last) {
            return true;
        }
        // The block is used up: the next one, if any. A buffer that hands out
        // characters without a block leaves them to the stream.
        if (buffer.sgetc() == std::char_traits<char>::eof()) {
            return false;
        }
        if (BufferWindow::Next(buffer) == BufferWindow::End(buffer)) {
            return true;
        }
    }
}

template <class T>
void CheckedTextIArchive::prv_NumberInBlock(T& value) {
    if (!prv_SkipSpaces()) {
        prv_NumberElsewhere(value, false);
        return;
    }
    std::streambuf& buffer = *is.rdbuf();
    const char* const first = BufferWindow::Next(buffer);
    const char* const last = BufferWindow::End(buffer);
    if constexpr (std::is_same_v<T, float>) {
        const char* end = nullptr;
        if (prv_WriterFloat(first, last, end, value)) {
            BufferWindow::Skip(buffer, static_cast<int>(end - first));
            return;
        }
    } else if constexpr (std::is_floating_point_v<T>) {
        const char* end = nullptr;
        T parsed{};
        if (prv_QuickFloat(first, last, end, parsed) && end != last && ArchiveNumbers::IsSpace(*end)) {
            value = parsed;
            BufferWindow::Skip(buffer, static_cast<int>(end - first));
            return;
        }
    } else if constexpr (std::is_integral_v<T>) {
        // Up to 18 digits, which no 64-bit sum overflows.
        const char* p = first;
        const bool negative = std::is_signed_v<T> && p != last && *p == '-';
        if (negative) {
            ++p;
        }
        const char* const digits = p;
        uint64_t magnitude = 0;
        for (; p != last && ArchiveNumbers::IsDigit(*p) && p - digits < 18; ++p) {
            magnitude = magnitude * 10 + static_cast<uint64_t>(*p - '0');
        }
        const uint64_t limit = negative ? uint64_t(-(std::numeric_limits<T>::min() + 1)) + 1
                                        : uint64_t(std::numeric_limits<T>::max());
        if (p != digits && p != last && ArchiveNumbers::IsSpace(*p) && magnitude <= limit) {
            value = negative ? static_cast<T>(-static_cast<int64_t>(magnitude)) : static_cast<T>(magnitude);
            BufferWindow::Skip(buffer, static_cast<int>(p - first));
            return;
        }
    }
    prv_NumberElsewhere(value, true);
}

// The rarer forms, kept out of the common path above so that it stays short.
template <class T>
void CheckedTextIArchive::prv_NumberElsewhere(T& value, bool inBlock) {
    if (inBlock) {
        std::streambuf& buffer = *is.rdbuf();
        const char* const first = BufferWindow::Next(buffer);
        const char* const last = BufferWindow::End(buffer);
        if constexpr (std::is_same_v<T, float>) {
            const char* end = nullptr;
            T parsed{};
            if (prv_QuickFloat(first, last, end, parsed) && end != last && ArchiveNumbers::IsSpace(*end)) {
                value = parsed;
                BufferWindow::Skip(buffer, static_cast<int>(end - first));
                return;
            }
        }
        if (prv_StartsDecimal<T>(first, last)) {
            T parsed{};
            const auto [end, ec] = std::from_chars(first, last, parsed);
            if (ec == std::errc() && end != last && ArchiveNumbers::IsSpace(*end)) {
                value = parsed;
                BufferWindow::Skip(buffer, static_cast<int>(end - first));
                return;
            }
        }
    }
    // A failed read stores zero: the field keeps its value unless a number was read.
    T read{};
    if (!(is >> read)) {
        prv_InputError();
    }
    value = read;
}

template void CheckedTextIArchive::prv_NumberInBlock(short&);
template void CheckedTextIArchive::prv_NumberInBlock(unsigned short&);
template void CheckedTextIArchive::prv_NumberInBlock(int&);
template void CheckedTextIArchive::prv_NumberInBlock(unsigned int&);
template void CheckedTextIArchive::prv_NumberInBlock(long&);
template void CheckedTextIArchive::prv_NumberInBlock(unsigned long&);
template void CheckedTextIArchive::prv_NumberInBlock(long long&);
template void CheckedTextIArchive::prv_NumberInBlock(unsigned long long&);
template void CheckedTextIArchive::prv_NumberInBlock(float&);
template void CheckedTextIArchive::prv_NumberInBlock(double&);

// Without boolalpha a truth value is the number 0 or 1.
void CheckedTextIArchive::prv_TruthElsewhere(bool& value) {
    if (prv_SkipSpaces()) {
        std::streambuf& buffer = *is.rdbuf();
        const char* const first = BufferWindow::Next(buffer);
        const char* const last = BufferWindow::End(buffer);
        if (last - first >= 2 && (*first == '0' || *first == '1') && ArchiveNumbers::IsSpace(first[1])) {
            value = *first == '1';
            BufferWindow::Skip(buffer, 1);
            return;
        }
    }
    bool read = false;
    if (!(is >> read)) {
        prv_InputError();
    }
    value = read;
}

void CheckedTextIArchive::vload(boost::archive::class_id_type& id) {
    *this >> id;
    // -1 is the null pointer; any other id is one of a class met before or,
    // for a pointer that names its class when new, the next one.
    const int read = static_cast<int>(id);
    const bool namesClass = std::exchange(_pointerNamesClass, false);
    const int known = static_cast<int>(_classTable.size());
    if (read < -1 || read > known || (read == known && !namesClass)) {
        throw boost::archive::archive_exception(
            boost::archive::archive_exception::unregistered_class,
            ("a pointer names class id " + std::to_string(read) + ", which the file never gave a class").c_str());
    }
    _pointerRecordClass = nullptr;
    if (read >= 0 && read < known) {
        const auto index = static_cast<std::size_t>(read);
        if (_pointerClass != nullptr &&
            (index >= _lastFitByClassId.size() || _lastFitByClassId[index] != _pointerClass)) {
            prv_CheckPointerClass(*_classTable[index]);
            if (index >= _lastFitByClassId.size()) {
                _lastFitByClassId.resize(index + 1, nullptr);
            }
            _lastFitByClassId[index] = _pointerClass;
        }
        _pointerRecordClass = _classTable[static_cast<std::size_t>(read)];
        _pointerRecordRead = _reads;
        _pointerRecordNesting = _nesting;
    }
    _newClassNamed = read == known;
}

void CheckedTextIArchive::vload(boost::archive::class_name_type& name) {
    *this >> name;
    if (!std::exchange(_newClassNamed, false)) {
        return;
    }
    // A new class id for a class the table holds already would make the
    // library look past the end of its table.
    const char* const key = name;
    const boost::serialization::extended_type_info* type =
        key[0] != 0 ? boost::serialization::extended_type_info::find(key) : nullptr;
    const auto* pointerReader =
        type != nullptr ? static_cast<const boost::archive::detail::basic_pointer_iserializer*>(
                              boost::archive::detail::archive_serializer_map<CheckedTextIArchive>::find(*type))
                        : nullptr;
    if (pointerReader == nullptr || _classes.count(&pointerReader->get_basic_serializer()) != 0) {
        throw boost::archive::archive_exception(boost::archive::archive_exception::unregistered_class,
                                                ("a pointer names class '" + std::string(key) +
                                                 "' anew, which the file does not read there")
                                                    .c_str());
    }
    prv_CheckPointerClass(pointerReader->get_basic_serializer());
    prv_EnterClass(pointerReader->get_basic_serializer());
    _pointerRecordClass = &pointerReader->get_basic_serializer();
    _pointerRecordRead = _reads;
    _pointerRecordNesting = _nesting;
}

void CheckedTextIArchive::vload(boost::archive::object_id_type& id) {
    *this >> id;
    // The pointer's class id, then its object id.
    const bool allowed = std::exchange(_backReferenceAllowed, false) && _reads == _backReferenceStart + 2;
    if (allowed && static_cast<unsigned int>(id) < _objectsMet) {
        return;
    }
    if (static_cast<unsigned int>(id) != _objectsMet) {
        throw boost::archive::archive_exception(boost::archive::archive_exception::other_exception,
                                                "a record refers back to an object read before");
    }
    ++_objectsMet;
}

void CheckedTextIArchive::vload(boost::archive::tracking_type& tracking) {
    *this >> tracking;
    _pendingUntracked = _pendingKind != kNoKind && _reads == _pendingStart + 1 && !tracking;
    if (prv_InPointerPreamble(1)) {
        _pointerRecordUntracked = !tracking;
    }
}

void CheckedTextIArchive::vload(boost::archive::version_type& version) {
    *this >> version;
    if (_pendingUntracked && _reads == _pendingStart + 2) {
        if (_kinds.size() <= _pendingKind) {
            _kinds.resize(_pendingKind + 1);
        }
        _kinds[_pendingKind] = Kind{true, static_cast<unsigned int>(version)};
    }
    // The tracking flag and the version right after a pointer record's class id
    // (or name): the preamble the library reads for a class new to it.
    if (prv_InPointerPreamble(2)) {
        const auto* const serializer = _pointerRecordClass;
        const bool untracked = _pointerRecordUntracked;
        const bool met = std::any_of(_pointerPreambles.begin(), _pointerPreambles.end(),
                                     [serializer](const PointerPreamble& p) { return p.serializer == serializer; });
        if (!met) {
            _pointerPreambles.push_back(PointerPreamble{serializer, static_cast<unsigned int>(version), untracked});
        }
    }
    _pointerRecordClass = nullptr;
    _pendingKind = kNoKind;
    _pendingUntracked = false;
}

bool CheckedTextIArchive::prv_KnowFromPointerPreamble(std::size_t kind,
                                                      const boost::archive::detail::basic_iserializer& serializer) {
    for (const PointerPreamble& preamble : _pointerPreambles) {
        if (preamble.serializer != &serializer) {
            continue;
        }
        if (!preamble.untracked) {
            return false;
        }
        if (_kinds.size() <= kind) {
            _kinds.resize(kind + 1);
        }
        _kinds[kind] = Kind{true, preamble.version};
        return true;
    }
    return false;
}

}  // namespace cdz::files
