#include "archive/ArchiveNumbers.h"

#include "archive/BufferWindow.h"

#include <array>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale>
#include <string>
#include <type_traits>

#include <locale.h>

namespace cdz::files {

namespace {

using InIter = std::istreambuf_iterator<char>;
using OutIter = std::ostreambuf_iterator<char>;

// The characters the standard reader takes for a floating-point number: a
// sign, digits with at most one decimal point, then an exponent only after a
// digit, its sign only right after the 'e'.
class FloatShape {
public:
    bool Accept(char c) {
        const bool first = _previous == 0;
        if (ArchiveNumbers::IsDigit(c)) {
            _mantissa = _mantissa || !_exponent;
        } else if ((c == '+' || c == '-') && (first || (_exponent && (_previous == 'e' || _previous == 'E')))) {
        } else if (c == '.' && !_point && !_exponent) {
            _point = true;
        } else if ((c == 'e' || c == 'E') && !_exponent && _mantissa) {
            _exponent = true;
        } else {
            return false;
        }
        _previous = c;
        return true;
    }

private:
    bool _point = false;
    bool _exponent = false;
    bool _mantissa = false;
    char _previous = 0;
};

// ... and for a decimal integer: a sign, then digits.
class IntegerShape {
public:
    bool Accept(char c) {
        const bool first = !_started;
        _started = true;
        return ArchiveNumbers::IsDigit(c) || (first && (c == '+' || c == '-'));
    }

private:
    bool _started = false;
};

// The characters of one number taken one by one, in a fixed buffer that
// spills over into a string for the rare long one.
class Token {
public:
    void Push(char c) {
        if (_spill.empty() && _size < sizeof _fixed) {
            _fixed[_size++] = c;
            return;
        }
        if (_spill.empty()) {
            _spill.assign(_fixed, _size);
        }
        _spill.push_back(c);
    }
    const char* Begin() const { return _spill.empty() ? _fixed : _spill.data(); }
    const char* End() const { return _spill.empty() ? _fixed + _size : _spill.data() + _spill.size(); }

private:
    char _fixed[96];
    size_t _size = 0;
    std::string _spill;
};

locale_t prv_CLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
    return c;
}

// The value of a token as strtod reads it, with the standard reader's rules:
// anything left over fails and gives 0, an overflow fails and gives the
// largest finite value, an underflow is taken.
template <class T>
void prv_ParseFloat(const char* first, const char* last, std::ios_base::iostate& err, T& value) {
    const char* const begin = first;
    if (first != last && *first == '+') {
        ++first;
    }
    T parsed = 0;
    const auto [ptr, ec] = std::from_chars(first, last, parsed);
    if (ec == std::errc() && ptr == last) {
        value = parsed;
        return;
    }
    if (ec == std::errc::result_out_of_range && ptr == last) {
        const std::string text(begin, last);
        T wide = 0;
        if constexpr (std::is_same_v<T, float>) {
            wide = strtof_l(text.c_str(), nullptr, prv_CLocale());
        } else {
            wide = strtod_l(text.c_str(), nullptr, prv_CLocale());
        }
        if (std::isinf(wide)) {
            value = wide < 0 ? -std::numeric_limits<T>::max() : std::numeric_limits<T>::max();
            err |= std::ios_base::failbit;
        } else {
            value = wide;
        }
        return;
    }
    value = 0;
    err |= std::ios_base::failbit;
}

// Decimal integers: leading zeros are dropped; no digit fails and gives 0;
// overflow fails and gives the type's limit in the sign's direction; a minus
// before an unsigned type wraps, as the standard reader does.
template <class T>
void prv_ParseInteger(const char* first, const char* last, std::ios_base::iostate& err, T& value) {
    using Unsigned = std::make_unsigned_t<T>;
    bool negative = false;
    if (first != last && (*first == '-' || *first == '+')) {
        negative = *first == '-';
        ++first;
    }
    if (first == last) {
        value = 0;
        err |= std::ios_base::failbit;
        return;
    }
    while (first != last && *first == '0') {
        ++first;
    }
    Unsigned magnitude = 0;
    const bool overflow = first != last && std::from_chars(first, last, magnitude).ec != std::errc();
    if constexpr (std::is_signed_v<T>) {
        const Unsigned limit = negative ? static_cast<Unsigned>(std::numeric_limits<T>::max()) + 1
                                        : static_cast<Unsigned>(std::numeric_limits<T>::max());
        if (overflow || magnitude > limit) {
            value = negative ? std::numeric_limits<T>::min() : std::numeric_limits<T>::max();
            err |= std::ios_base::failbit;
            return;
        }
        value = negative ? static_cast<T>(Unsigned(0) - magnitude) : static_cast<T>(magnitude);
    } else {
        if (overflow) {
            value = std::numeric_limits<T>::max();
            err |= std::ios_base::failbit;
            return;
        }
        value = negative ? static_cast<T>(Unsigned(0) - magnitude) : magnitude;
    }
}

bool prv_Decimal(const std::ios_base& io) {
    const auto base = io.flags() & std::ios_base::basefield;
    return base == std::ios_base::dec || base == 0;
}

// The slot in which Imbue leaves the stream itself, so that the facets can
// reach the stream's buffer.
int prv_StreamSlot() {
    static const int slot = std::ios_base::xalloc();
    return slot;
}

// The slot that marks a stream whose spaces before a number the facets skip.
int prv_SpacesSlot() {
    static const int slot = std::ios_base::xalloc();
    return slot;
}

std::streambuf* prv_BufferOf(std::ios_base& io) {
    void* stream = io.pword(prv_StreamSlot());
    if (stream == nullptr || static_cast<std::ios_base*>(static_cast<std::ios*>(stream)) != &io) {
        return nullptr;
    }
    return static_cast<std::ios*>(stream)->rdbuf();
}

bool prv_IsFloatCharacter(char c) {
    return ArchiveNumbers::IsDigit(c) || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-';
}

// The common case in a block: a run of number characters that from_chars
// takes whole is exactly what the standard reader takes (it stops at the same
// character and reads the same value). False leaves the stream untouched.
template <class T>
bool prv_FloatInBlock(const char* first, const char* last, const char*& next, T& value) {
    const char* end = first;
    while (end != last && prv_IsFloatCharacter(*end)) {
        ++end;
    }
    if (end == last || end == first) {
        return false;
    }
    const char* digits = first;
    if (*digits == '+') {
        ++digits;
        if (digits != end && *digits == '-') {
            return false;
        }
    }
    const auto [ptr, ec] = std::from_chars(digits, end, value);
    next = end;
    return ec == std::errc() && ptr == end;
}

// Reads one number. While the whole of it lies in the buffer's current block
// it is parsed where it lies; otherwise it is taken character by character.
template <class Shape, class T, class Parse>
InIter prv_Get(InIter in, InIter end, std::ios_base& io, std::ios_base::iostate& err, T& value, Parse parse) {
    // The archive reads only through the stream itself, whose iterator has not
    // looked ahead yet: the buffer's read position is the iterator's.
    std::streambuf* const buffer = prv_BufferOf(io);
    if (io.iword(prv_SpacesSlot()) != 0) {
        bool pastBlock = true;
        if (buffer != nullptr && BufferWindow::Next(*buffer) != nullptr) {
            const char* const first = BufferWindow::Next(*buffer);
            const char* const last = BufferWindow::End(*buffer);
            const char* p = first;
            while (p != last && ArchiveNumbers::IsSpace(*p)) {
                ++p;
            }
            BufferWindow::Skip(*buffer, static_cast<int>(p - first));
            pastBlock = p == last;
        }
        // Spaces that run past the block.
        while (pastBlock && in != end && ArchiveNumbers::IsSpace(*in)) {
            ++in;
        }
    }
    if (buffer != nullptr) {
        const char* const first = BufferWindow::Next(*buffer);
        const char* const last = BufferWindow::End(*buffer);
        if constexpr (std::is_floating_point_v<T>) {
            const char* next = nullptr;
            if (first != nullptr && prv_FloatInBlock(first, last, next, value)) {
                BufferWindow::Skip(*buffer, static_cast<int>(next - first));
                return in;
            }
        }
        Shape shape;
        const char* p = first;
        while (p != last && shape.Accept(*p)) {
            ++p;
        }
        if (p != last && first != nullptr) {
            parse(first, p, err, value);
            BufferWindow::Skip(*buffer, static_cast<int>(p - first));
            return in;
        }
    }
    Shape shape;
    Token token;
    for (; in != end && shape.Accept(*in); ++in) {
        token.Push(*in);
    }
    parse(token.Begin(), token.End(), err, value);
    if (in == end) {
        err |= std::ios_base::eofbit;
    }
    return in;
}

class NumberReader : public std::num_get<char> {
public:
    using std::num_get<char>::num_get;

protected:
    iter_type do_get(iter_type in, iter_type end, std::ios_base& io, std::ios_base::iostate& err,
                     long& v) const override {
        return prv_Integer(in, end, io, err, v);
    }
    iter_type do_get(iter_type in, iter_type end, std::ios_base& io, std::ios_base::iostate& err,
                     long long& v) const override {
        return prv_Integer(in, end, io, err, v);
    }
    iter_type do_get(iter_type in, iter_type end, std::ios_base& io, std::ios_base::iostate& err,
                     unsigned short& v) const override {
        return prv_Integer(in, end, io, err, v);
    }
    iter_type do_get(iter_type in, iter_type end, std::ios_base& io, std::ios_base::iostate& err,
                     unsigned int& v) const override {
        return prv_Integer(in, end, io, err, v);
    }
    iter_type do_get(iter_type in, iter_type end, std::ios_base& io, std::ios_base::iostate& err,
                     unsigned long& v) const override {
        return prv_Integer(in, end, io, err, v);
    }
    iter_type do_get(iter_type in, iter_type end, std::ios_base& io, std::ios_base::iostate& err,
                     unsigned long long& v) const override {
        return prv_Integer(in, end, io, err, v);
    }
    iter_type do_get(iter_type in, iter_type end, std::ios_base& io, std::ios_base::iostate& err,
                     float& v) const override {
        return prv_Get<FloatShape>(in, end, io, err, v, prv_ParseFloat<float>);
    }
    iter_type do_get(iter_type in, iter_type end, std::ios_base& io, std::ios_base::iostate& err,
                     double& v) const override {
        return prv_Get<FloatShape>(in, end, io, err, v, prv_ParseFloat<double>);
    }

    // Without boolalpha a truth value is the number 0 or 1; any other number
    // fails and gives true.
    iter_type do_get(iter_type in, iter_type end, std::ios_base& io, std::ios_base::iostate& err,
                     bool& v) const override {
        if ((io.flags() & std::ios_base::boolalpha) != 0 || !prv_Decimal(io)) {
            return num_get::do_get(in, end, io, err, v);
        }
        long number = -1;
        in = prv_Integer(in, end, io, err, number);
        if (number == 0 || number == 1) {
            v = number == 1;
        } else {
            v = true;
            err = (err & std::ios_base::eofbit) | std::ios_base::failbit;
        }
        return in;
    }

private:
    template <class T>
    iter_type prv_Integer(iter_type in, iter_type end, std::ios_base& io, std::ios_base::iostate& err,
                          T& v) const {
        if (!prv_Decimal(io)) {
            return num_get::do_get(in, end, io, err, v);
        }
        return prv_Get<IntegerShape>(in, end, io, err, v, prv_ParseInteger<T>);
    }
};

// Straight into the stream's buffer when the stream is known (its iterator
// holds nothing back); what the buffer does not take goes through the
// iterator, which then notes the failure for the stream.
OutIter prv_Copy(OutIter out, std::ios_base& io, const char* first, const char* last) {
    if (std::streambuf* buffer = prv_BufferOf(io)) {
        const auto count = last - first;
        char* next = BufferWindow::PutNext(*buffer);
        if (next != nullptr && BufferWindow::PutEnd(*buffer) - next >= count) {
            std::memcpy(next, first, static_cast<size_t>(count));
            BufferWindow::PutSkip(*buffer, static_cast<int>(count));
            return out;
        }
        first += buffer->sputn(first, count);
    }
    for (; first != last; ++first) {
        *out = *first;
        ++out;
    }
    return out;
}

int prv_BitLength(uint64_t value) { return value == 0 ? 0 : 64 - __builtin_clzll(value); }

using U128 = unsigned __int128;

// The powers of ten that fit in 128 bits.
const U128* prv_PowersOfTen() {
    static const auto powers = [] {
        std::array<U128, 39> table{};
        table[0] = 1;
        for (size_t i = 1; i < table.size(); ++i) {
            table[i] = table[i - 1] * 10;
        }
        return table;
    }();
    return powers.data();
}

// printf's "%.*e" of a finite v below 10^(precision + 1), worked out exactly:
// v = m / 2^s, and the digits are m * 10^k / 2^s rounded half to even, k
// chosen so that precision + 1 digits come out. False (nothing usable
// written) where the product would not fit in 128 bits.
bool prv_QuickScientific(double v, int precision, char* text, char*& end) {
    if (precision < 0 || precision > 17) {
        return false;
    }
    char* out = text;
    if (std::signbit(v)) {
        *out++ = '-';
        v = -v;
    }
    const U128* powers = prv_PowersOfTen();
    uint64_t digits = 0;
    int decimalExponent = 0;
    if (v != 0) {
        uint64_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        const int biased = static_cast<int>((bits >> 52) & 0x7FF);
        uint64_t mantissa = bits & ((uint64_t(1) << 52) - 1);
        int binaryExponent = biased == 0 ? -1074 : biased - 1075;
        if (biased != 0) {
            mantissa |= uint64_t(1) << 52;
        }
        const int zeros = __builtin_ctzll(mantissa);
        mantissa >>= zeros;
        binaryExponent += zeros;
        const int mantissaBits = prv_BitLength(mantissa);
        if (binaryExponent > 0) {
            if (mantissaBits + binaryExponent > 63) {
                return false;
            }
            mantissa <<= binaryExponent;
            binaryExponent = 0;
        }
        const int shift = -binaryExponent;
        if (shift > 127) {
            return false;
        }
        // v lies in [2^top, 2^(top+1)); its decimal exponent is this or one more.
        const int top = binaryExponent + prv_BitLength(mantissa) - 1;
        decimalExponent = (top * 78913) >> 18;
        const U128 low = powers[precision];
        const U128 high = powers[precision + 1];
        bool found = false;
        for (int attempt = 0; attempt < 3 && !found; ++attempt) {
            const int k = precision - decimalExponent;
            if (k < 0 || k > 38 || prv_BitLength(mantissa) + k * 10 / 3 + 1 > 127) {
                return false;
            }
            const U128 product = static_cast<U128>(mantissa) * powers[k];
            U128 quotient = shift == 0 ? product : product >> shift;
            if (shift > 0) {
                const U128 remainder = product & ((static_cast<U128>(1) << shift) - 1);
                const U128 half = static_cast<U128>(1) << (shift - 1);
                if (remainder > half || (remainder == half && (quotient & 1) != 0)) {
                    ++quotient;
                }
            }
            if (quotient >= high) {
                ++decimalExponent;
            } else if (quotient < low) {
                --decimalExponent;
            } else {
                digits = static_cast<uint64_t>(quotient);
                found = true;
            }
        }
        if (!found) {
            return false;
        }
    }
    static constexpr char kPairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    char figures[20];
    int at = precision + 1;
    while (at >= 2) {
        const auto pair = static_cast<size_t>(digits % 100) * 2;
        digits /= 100;
        figures[at - 2] = kPairs[pair];
        figures[at - 1] = kPairs[pair + 1];
        at -= 2;
    }
    if (at == 1) {
        figures[0] = static_cast<char>('0' + digits);
    }
    *out++ = figures[0];
    if (precision > 0) {
        *out++ = '.';
        std::memcpy(out, figures + 1, static_cast<size_t>(precision));
        out += precision;
    }
    *out++ = 'e';
    *out++ = decimalExponent < 0 ? '-' : '+';
    const int magnitude = decimalExponent < 0 ? -decimalExponent : decimalExponent;
    if (magnitude >= 100) {
        *out++ = static_cast<char>('0' + magnitude / 100);
    }
    *out++ = static_cast<char>('0' + magnitude / 10 % 10);
    *out++ = static_cast<char>('0' + magnitude % 10);
    end = out;
    return true;
}

class NumberWriter : public std::num_put<char> {
public:
    using std::num_put<char>::num_put;

protected:
    iter_type do_put(iter_type out, std::ios_base& io, char_type fill, long v) const override {
        return prv_Plain(io) ? prv_PutInteger(out, io, v) : num_put::do_put(out, io, fill, v);
    }
    iter_type do_put(iter_type out, std::ios_base& io, char_type fill, unsigned long v) const override {
        return prv_Plain(io) ? prv_PutInteger(out, io, v) : num_put::do_put(out, io, fill, v);
    }
    iter_type do_put(iter_type out, std::ios_base& io, char_type fill, long long v) const override {
        return prv_Plain(io) ? prv_PutInteger(out, io, v) : num_put::do_put(out, io, fill, v);
    }
    iter_type do_put(iter_type out, std::ios_base& io, char_type fill, unsigned long long v) const override {
        return prv_Plain(io) ? prv_PutInteger(out, io, v) : num_put::do_put(out, io, fill, v);
    }
    // The archives write floating point in scientific form at the type's full
    // precision, which is printf's "%.*e": to_chars with a precision is that.
    iter_type do_put(iter_type out, std::ios_base& io, char_type fill, double v) const override {
        const auto flags = io.flags();
        if ((flags & std::ios_base::floatfield) != std::ios_base::scientific || io.width() != 0 ||
            (flags & (std::ios_base::showpos | std::ios_base::uppercase | std::ios_base::showpoint)) != 0 ||
            io.precision() < 0 || io.precision() > 40 || !std::isfinite(v)) {
            return num_put::do_put(out, io, fill, v);
        }
        char text[ArchiveNumbers::kScientificRoom];
        char* const end = ArchiveNumbers::WriteScientific(v, static_cast<int>(io.precision()), text);
        if (end == nullptr) {
            return num_put::do_put(out, io, fill, v);
        }
        return prv_Copy(out, io, text, end);
    }

private:
    static bool prv_Plain(const std::ios_base& io) {
        return prv_Decimal(io) && io.width() == 0 && (io.flags() & std::ios_base::showpos) == 0;
    }
    template <class T>
    static iter_type prv_PutInteger(iter_type out, std::ios_base& io, T v) {
        char text[24];
        const auto result = std::to_chars(text, text + sizeof text, v);
        return prv_Copy(out, io, text, result.ptr);
    }
};

}  // namespace

char* ArchiveNumbers::WriteScientific(double v, int precision, char* text) {
    char* end = nullptr;
    if (prv_QuickScientific(v, precision, text, end)) {
        return end;
    }
    const auto result = std::to_chars(text, text + kScientificRoom, v, std::chars_format::scientific, precision);
    return result.ec == std::errc() ? result.ptr : nullptr;
}

void ArchiveNumbers::Imbue(std::ios& stream) {
    // One locale for every archive: the facets are shared and never change.
    static const std::locale locale(std::locale(std::locale::classic(), new NumberReader), new NumberWriter);
    stream.imbue(locale);
    stream.pword(prv_StreamSlot()) = &stream;
}

void ArchiveNumbers::ImbueForArchiveReading(std::istream& stream) {
    Imbue(stream);
    stream.iword(prv_SpacesSlot()) = 1;
    stream.unsetf(std::ios_base::skipws);
}

}  // namespace cdz::files
