/*
 * Number facets that convert through small stack buffers instead of the C library's formatted
 * calls. Reading pulls characters off the stream one by one, stops at the first that cannot belong
 * to the number, and converts what it gathered in one go; writing formats into a buffer and copies
 * that out. The integer paths and the floating-point writer look at the stream's flags first and
 * hand other forms to the base class. Errors travel as bits added to err, and a refused number
 * still sets the value. The facets hold no state, so the one locale built on the first Imbue
 * serves every stream.
 */
#include "files/ArchiveNumbers.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale>
#include <string>
#include <type_traits>

#include <locale.h>

namespace cdz::files {

namespace {

using InIter = std::istreambuf_iterator<char>;
using OutIter = std::ostreambuf_iterator<char>;

bool prv_IsDigit(char c) { return c >= '0' && c <= '9'; }

// The characters of one number as the standard reader takes them, in a fixed
// buffer that spills over into a string for the rare long one.
class Token {
public:
    void Push(char c) {
        // Once _spill holds anything it holds the whole token and _fixed is stale. The 97th
        // character therefore moves the 96 before it across first.
        if (_spill.empty() && _size < sizeof _fixed) {
            _fixed[_size++] = c;
            return;
        }
        if (_spill.empty()) {
            _spill.assign(_fixed, _size);
        }
        _spill.push_back(c);
    }
    // The pointers are good until the next Push, which can move the text from _fixed to _spill or
    // make _spill reallocate.
    const char* Begin() const { return _spill.empty() ? _fixed : _spill.data(); }
    const char* End() const { return _spill.empty() ? _fixed + _size : _spill.data() + _spill.size(); }
    bool Empty() const { return Begin() == End(); }

private:
    char _fixed[96];
    size_t _size = 0;
    std::string _spill;
};

// Takes the characters the standard reader takes for a floating-point number:
// a sign, digits with at most one decimal point, then an exponent only after a
// digit, its sign only right after the 'e'.
InIter prv_TakeFloat(InIter in, InIter end, Token& token) {
    bool point = false;
    bool exponent = false;
    bool mantissa = false;
    bool first = true;
    char previous = 0;
    for (; in != end; ++in) {
        const char c = *in;
        if (prv_IsDigit(c)) {
            // Digits count for the mantissa only before the exponent. In ".e5" the 'e' therefore
            // ends the scan, and the lone "." is refused when it is parsed.
            mantissa = mantissa || !exponent;
        } else if ((c == '+' || c == '-') && (first || (exponent && (previous == 'e' || previous == 'E')))) {
        } else if (c == '.' && !point && !exponent) {
            point = true;
        } else if ((c == 'e' || c == 'E') && !exponent && mantissa) {
            exponent = true;
        } else {
            // The character that does not fit stays in the stream for the next read: "1-2" gives
            // the token "1" and leaves "-2".
            break;
        }
        token.Push(c);
        previous = c;
        first = false;
    }
    return in;
}

// Plain strtof and strtod follow the process's current locale, where the decimal point may be a
// comma; the _l forms take this one instead. It is made on first use and kept until the process
// ends.
locale_t prv_CLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
    return c;
}

// The value of a token as strtod reads it, with the standard reader's rules:
// anything left over fails and gives 0, an overflow fails and gives the
// largest finite value, an underflow is taken.
template <class T>
void prv_ParseFloat(const Token& token, std::ios_base::iostate& err, T& value) {
    const char* first = token.Begin();
    const char* last = token.End();
    if (first != last && *first == '+') {
        ++first;
        // from_chars would take a second sign; the standard reader does not.
        if (first != last && *first == '-') {
            value = 0;
            err |= std::ios_base::failbit;
            return;
        }
    }
    T parsed = 0;
    const auto [ptr, ec] = std::from_chars(first, last, parsed);
    // Both tests are needed: for "1e+" from_chars succeeds on the "1" but stops at the 'e', and
    // the leftover must fail.
    if (ec == std::errc() && ptr == last) {
        value = parsed;
        return;
    }
    // from_chars gives 1e400 and 1e-400 the same code and leaves parsed untouched, so strtod has
    // to tell them apart: infinity means overflow, a tiny or zero result is accepted. The copy
    // gives strtod the terminating null that a Token lacks.
    if (ec == std::errc::result_out_of_range && ptr == last) {
        const std::string text(token.Begin(), token.End());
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

// Decimal integers: a sign and digits; leading zeros are taken and dropped.
// Overflow fails and gives the type's limit in the sign's direction; a minus
// before an unsigned type wraps, as the standard reader does.
template <class T>
InIter prv_GetInteger(InIter in, InIter end, std::ios_base::iostate& err, T& value) {
    using Unsigned = std::make_unsigned_t<T>;
    bool negative = false;
    if (in != end && (*in == '-' || *in == '+')) {
        negative = *in == '-';
        ++in;
    }
    // No 64-bit value needs more than 20 digits, so a number that overruns these 32 after its
    // leading zeros is certain to overflow.
    char digits[32];
    size_t count = 0;
    bool any = false;
    bool tooLong = false;
    for (; in != end && prv_IsDigit(*in); ++in) {
        // Set before a zero is dropped, so "000" is a number, 0, although count stays 0, while a
        // lone "-" fails. Dropping the zeros also keeps a long padded number from filling the
        // buffer.
        any = true;
        if (count == 0 && *in == '0') {
            continue;
        }
        if (count < sizeof digits) {
            digits[count++] = *in;
        } else {
            // The loop goes on taking digits, so that the stream stands after the whole number
            // even when it is refused.
            tooLong = true;
        }
    }
    if (in == end) {
        err |= std::ios_base::eofbit;
    }
    if (!any) {
        value = 0;
        err |= std::ios_base::failbit;
        return in;
    }
    Unsigned magnitude = 0;
    bool overflow = tooLong;
    if (!overflow && count > 0) {
        // The magnitude has T's own width, so 70000 for an unsigned short is already caught here.
        overflow = std::from_chars(digits, digits + count, magnitude).ec != std::errc();
    }
    if constexpr (std::is_signed_v<T>) {
        // The negative side reaches one further: for a 64-bit type 9223372036854775808 is accepted
        // after a minus and refused without one.
        const Unsigned limit = negative ? static_cast<Unsigned>(std::numeric_limits<T>::max()) + 1
                                        : static_cast<Unsigned>(std::numeric_limits<T>::max());
        if (overflow || magnitude > limit) {
            value = negative ? std::numeric_limits<T>::min() : std::numeric_limits<T>::max();
            err |= std::ios_base::failbit;
            return in;
        }
        // Negating in the unsigned type avoids signed overflow for the lowest value, whose
        // magnitude has no positive counterpart in T.
        value = negative ? static_cast<T>(Unsigned(0) - magnitude) : static_cast<T>(magnitude);
    } else {
        if (overflow) {
            value = std::numeric_limits<T>::max();
            err |= std::ios_base::failbit;
            return in;
        }
        // "-1" into an unsigned short gives 65535 without failbit.
        value = negative ? static_cast<T>(Unsigned(0) - magnitude) : magnitude;
    }
    return in;
}

bool prv_Decimal(const std::ios_base& io) {
    const auto base = io.flags() & std::ios_base::basefield;
    return base == std::ios_base::dec || base == 0;
}

// The facet id is inherited from num_get, which is what makes this class replace the standard
// reader in a locale instead of sitting beside it.
class NumberReader : public std::num_get<char> {
public:
    using std::num_get<char>::num_get;

protected:
    // Also serves short and int: the stream reads those as long and checks their range itself, so
    // they have no overload of their own.
    iter_type do_get(iter_type in, iter_type end, std::ios_base& io, std::ios_base::iostate& err,
                     long& v) const override {
        return prv_Decimal(io) ? prv_GetInteger(in, end, err, v) : num_get::do_get(in, end, io, err, v);
    }
    iter_type do_get(iter_type in, iter_type end, std::ios_base& io, std::ios_base::iostate& err,
                     long long& v) const override {
        return prv_Decimal(io) ? prv_GetInteger(in, end, err, v) : num_get::do_get(in, end, io, err, v);
    }
    iter_type do_get(iter_type in, iter_type end, std::ios_base& io, std::ios_base::iostate& err,
                     unsigned short& v) const override {
        return prv_Decimal(io) ? prv_GetInteger(in, end, err, v) : num_get::do_get(in, end, io, err, v);
    }
    iter_type do_get(iter_type in, iter_type end, std::ios_base& io, std::ios_base::iostate& err,
                     unsigned int& v) const override {
        return prv_Decimal(io) ? prv_GetInteger(in, end, err, v) : num_get::do_get(in, end, io, err, v);
    }
    iter_type do_get(iter_type in, iter_type end, std::ios_base& io, std::ios_base::iostate& err,
                     unsigned long& v) const override {
        return prv_Decimal(io) ? prv_GetInteger(in, end, err, v) : num_get::do_get(in, end, io, err, v);
    }
    iter_type do_get(iter_type in, iter_type end, std::ios_base& io, std::ios_base::iostate& err,
                     unsigned long long& v) const override {
        return prv_Decimal(io) ? prv_GetInteger(in, end, err, v) : num_get::do_get(in, end, io, err, v);
    }
    iter_type do_get(iter_type in, iter_type end, std::ios_base&, std::ios_base::iostate& err,
                     float& v) const override {
        return prv_GetFloat(in, end, err, v);
    }
    iter_type do_get(iter_type in, iter_type end, std::ios_base&, std::ios_base::iostate& err,
                     double& v) const override {
        return prv_GetFloat(in, end, err, v);
    }

private:
    // The stream iterator can be read only once and from_chars needs contiguous memory, so the
    // token is gathered before it is parsed. A number that runs up to the end of input gets eofbit
    // whether or not it parsed.
    template <class T>
    static iter_type prv_GetFloat(iter_type in, iter_type end, std::ios_base::iostate& err, T& v) {
        Token token;
        in = prv_TakeFloat(in, end, token);
        prv_ParseFloat(token, err, v);
        if (in == end) {
            err |= std::ios_base::eofbit;
        }
        return in;
    }
};

// The iterator remembers a failed write, so it must be returned for the stream to notice the
// failure.
OutIter prv_Copy(OutIter out, const char* first, const char* last) {
    for (; first != last; ++first) {
        *out = *first;
        ++out;
    }
    return out;
}

class NumberWriter : public std::num_put<char> {
public:
    using std::num_put<char>::num_put;

protected:
    iter_type do_put(iter_type out, std::ios_base& io, char_type fill, long v) const override {
        return prv_Plain(io) ? prv_PutInteger(out, v) : num_put::do_put(out, io, fill, v);
    }
    iter_type do_put(iter_type out, std::ios_base& io, char_type fill, unsigned long v) const override {
        return prv_Plain(io) ? prv_PutInteger(out, v) : num_put::do_put(out, io, fill, v);
    }
    iter_type do_put(iter_type out, std::ios_base& io, char_type fill, long long v) const override {
        return prv_Plain(io) ? prv_PutInteger(out, v) : num_put::do_put(out, io, fill, v);
    }
    iter_type do_put(iter_type out, std::ios_base& io, char_type fill, unsigned long long v) const override {
        return prv_Plain(io) ? prv_PutInteger(out, v) : num_put::do_put(out, io, fill, v);
    }
    // The archives write floating point in scientific form at the type's full
    // precision, which is printf's "%.*e": to_chars with a precision is that.
    iter_type do_put(iter_type out, std::ios_base& io, char_type fill, double v) const override {
        // A float arrives here too, since the stream widens it to double before the call.
        const auto flags = io.flags();
        if ((flags & std::ios_base::floatfield) != std::ios_base::scientific || io.width() != 0 ||
            (flags & (std::ios_base::showpos | std::ios_base::uppercase | std::ios_base::showpoint)) != 0 ||
            io.precision() < 0 || io.precision() > 40 || !std::isfinite(v)) {
            return num_put::do_put(out, io, fill, v);
        }
        // At the highest precision let through, 40, the longest text is a sign, a digit, the
        // point, 40 digits and an exponent such as "e+308": 48 characters.
        char text[64];
        const auto result =
            std::to_chars(text, text + sizeof text, v, std::chars_format::scientific, static_cast<int>(io.precision()));
        if (result.ec != std::errc()) {
            return num_put::do_put(out, io, fill, v);
        }
        return prv_Copy(out, text, result.ptr);
    }

private:
    // A width would need padding with the fill character and showpos a plus sign, neither of which
    // to_chars writes.
    static bool prv_Plain(const std::ios_base& io) {
        return prv_Decimal(io) && io.width() == 0 && (io.flags() & std::ios_base::showpos) == 0;
    }
    template <class T>
    static iter_type prv_PutInteger(iter_type out, T v) {
        // The longest 64-bit values, such as -9223372036854775808, take 20 characters, so to_chars
        // cannot run out of room and its error code is not looked at.
        char text[24];
        const auto result = std::to_chars(text, text + sizeof text, v);
        return prv_Copy(out, text, result.ptr);
    }
};

}  // namespace

// The locale owns both facets and deletes them with itself. The static is built once, even when
// threads make the first call together.
void ArchiveNumbers::Imbue(std::ios& stream) {
    // One locale for every archive: the facets are shared and never change.
    static const std::locale locale(std::locale(std::locale::classic(), new NumberReader), new NumberWriter);
    stream.imbue(locale);
}

}  // namespace cdz::files
