#include "files/TextOArchive.h"

#include "files/ArchiveNumbers.h"
#include "files/BufferWindow.h"

#include <boost/archive/archive_exception.hpp>
#include <boost/archive/impl/archive_serializer_map.ipp>
#include <boost/archive/impl/basic_text_oarchive.ipp>
#include <boost/serialization/throw_exception.hpp>

#include <charconv>
#include <cmath>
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
      basic_text_oarchive<TextOArchive>(flags) {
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

void TextOArchive::prv_Integer(long long value) {
    char text[24];
    const auto result = std::to_chars(text, text + sizeof text, value);
    prv_Write(text, static_cast<std::size_t>(result.ptr - text));
}

void TextOArchive::prv_Integer(unsigned long long value) {
    char text[24];
    const auto result = std::to_chars(text, text + sizeof text, value);
    prv_Write(text, static_cast<std::size_t>(result.ptr - text));
}

// Scientific at the type's full precision, as the library writes through the
// stream; a float goes out as the double it widens to.
void TextOArchive::prv_Float(float value) {
    char text[ArchiveNumbers::kScientificRoom];
    char* const end = std::isfinite(value)
                          ? ArchiveNumbers::WriteScientific(value, std::numeric_limits<float>::max_digits10, text)
                          : nullptr;
    if (end == nullptr) {
        basic_text_oprimitive<std::ostream>::save(value);
        return;
    }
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
