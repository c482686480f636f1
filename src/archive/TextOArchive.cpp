#include "archive/TextOArchive.h"

#include "archive/ArchiveNumbers.h"
#include "archive/BufferWindow.h"

#include <boost/archive/archive_exception.hpp>
#include <boost/archive/impl/archive_serializer_map.ipp>
#include <boost/archive/impl/basic_text_oarchive.ipp>
#include <boost/serialization/throw_exception.hpp>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

// The library's templates that its own text archive builds in its library.
template class boost::archive::basic_text_oarchive<cdz::files::TextOArchive>;
template class boost::archive::detail::archive_serializer_map<cdz::files::TextOArchive>;

namespace cdz::files {

namespace {

// The stream's own number output stays for what the archive does not write
// itself (infinities and the like).
std::ostream& prv_WithArchiveNumbers(std::ostream& out) {
    ArchiveNumbers::Imbue(out);
    return out;
}

}  // namespace

TextOArchive::TextOArchive(std::ostream& out, unsigned int flags)
    : basic_text_oprimitive<std::ostream>(prv_WithArchiveNumbers(out), 0 != (flags & boost::archive::no_codecvt)),
      basic_text_oarchive<TextOArchive>(flags),
      _ios(out),
      _buffer(out.rdbuf()) {
    if (0 == (flags & boost::archive::no_header)) {
        init();
    }
}

void TextOArchive::put(const char* text) { prv_Write(text, std::strlen(text)); }

void TextOArchive::save_binary(const void* address, std::size_t count) {
    put('\n');
    end_preamble();
    basic_text_oprimitive<std::ostream>::save_binary(address, count);
    delimiter = eol;
}

void TextOArchive::save(const std::string& text) {
    const std::size_t size = text.size();
    *this << size;
    newtoken();
    prv_Write(text.data(), size);
}

void TextOArchive::save(const char* text) {
    const std::size_t size = std::strlen(text);
    *this << size;
    newtoken();
    prv_Write(text, size);
}

void TextOArchive::prv_StreamFailed() {
    boost::serialization::throw_exception(
        boost::archive::archive_exception(boost::archive::archive_exception::output_stream_error));
}

// Most numbers of a drill are floats whose exact value is a decimal of at
// most ten figures (0, 1, 0.5, 45, 0.125 and the like): their figures are
// exact, so nothing is rounded, and they are laid out here. Such a float times
// the least power of ten that makes it whole is below 10^10 (the product is
// exact: a float's 24 bits times 5^9 stay within a double's 53). Any other
// float goes to the general writer.
char* TextOArchive::prv_FloatAt(char* text, float value) {
    static constexpr double kScales[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    const double magnitude = std::fabs(static_cast<double>(value));
    char* out = text;
    if (std::signbit(value)) {
        *out++ = '-';
    }
    if (magnitude == 0) {
        std::memcpy(out, "0.000000000e+00", 15);
        return out + 15;
    }
    for (int scale = 0; scale < 10; ++scale) {
        const double scaled = magnitude * kScales[scale];
        if (!(scaled < 1e10)) {
            break;
        }
        const auto figures = static_cast<uint64_t>(scaled);
        if (static_cast<double>(figures) != scaled) {
            continue;
        }
        // The figures one place on, then the first moved before the point.
        char* const end = std::to_chars(out + 1, out + 11, figures).ptr;
        const int count = static_cast<int>(end - (out + 1));
        out[0] = out[1];
        out[1] = '.';
        std::memset(end, '0', static_cast<size_t>(10 - count));
        out += 11;
        const int exponent = count - 1 - scale;
        *out++ = 'e';
        *out++ = exponent < 0 ? '-' : '+';
        const int shown = exponent < 0 ? -exponent : exponent;
        *out++ = static_cast<char>('0' + shown / 10);
        *out++ = static_cast<char>('0' + shown % 10);
        return out;
    }
    return ArchiveNumbers::WriteScientific(value, std::numeric_limits<float>::max_digits10, text);
}

template <class T>
void TextOArchive::prv_IntegerText(T value) {
    char* const room = prv_Room(24);
    if (room != nullptr) {
        prv_Commit(room, std::to_chars(room, room + 24, value).ptr);
        return;
    }
    char text[24];
    const auto result = std::to_chars(text, text + sizeof text, value);
    prv_Write(text, static_cast<std::size_t>(result.ptr - text));
}

void TextOArchive::prv_Integer(long long value) { prv_IntegerText(value); }

void TextOArchive::prv_Integer(unsigned long long value) { prv_IntegerText(value); }

// Scientific at the type's full precision, as the library writes through the
// stream; a float goes out as the double it widens to.
void TextOArchive::prv_Float(float value) {
    if (!std::isfinite(value)) {
        basic_text_oprimitive<std::ostream>::save(value);
        return;
    }
    if (char* const room = prv_Room(kMostFloatText)) {
        prv_Commit(room, prv_FloatAt(room, value));
        return;
    }
    char text[kMostFloatText];
    char* const end = prv_FloatAt(text, value);
    prv_Write(text, static_cast<std::size_t>(end - text));
}

void TextOArchive::prv_Float(double value) {
    char text[ArchiveNumbers::kScientificRoom];
    char* const end = std::isfinite(value)
                          ? ArchiveNumbers::WriteScientific(value, std::numeric_limits<double>::max_digits10, text)
                          : nullptr;
    if (end == nullptr) {
        basic_text_oprimitive<std::ostream>::save(value);
        return;
    }
    prv_Write(text, static_cast<std::size_t>(end - text));
}

void TextOArchive::put(char c) {
    if (char* const room = prv_Room(1)) {
        *room = c;
        prv_Commit(room, room + 1);
        return;
    }
    prv_Write(&c, 1);
}

// As the library's own writing: a stream that has failed takes nothing more
// and the archive says so; a failing write marks the stream.
void TextOArchive::prv_Write(const char* text, std::size_t count) {
    if (os.fail()) {
        boost::serialization::throw_exception(
            boost::archive::archive_exception(boost::archive::archive_exception::output_stream_error));
    }
    std::streambuf& buffer = *os.rdbuf();
    char* const next = BufferWindow::PutNext(buffer);
    if (next != nullptr && static_cast<std::size_t>(BufferWindow::PutEnd(buffer) - next) >= count) {
        std::memcpy(next, text, count);
        BufferWindow::PutSkip(buffer, static_cast<int>(count));
        return;
    }
    if (buffer.sputn(text, static_cast<std::streamsize>(count)) != static_cast<std::streamsize>(count)) {
        os.setstate(std::ios_base::badbit);
    }
}

}  // namespace cdz::files
