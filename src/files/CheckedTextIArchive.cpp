#include "files/CheckedTextIArchive.h"

#include "files/ArchiveNumbers.h"
#include "files/BufferWindow.h"

#include <boost/archive/archive_exception.hpp>
#include <boost/archive/impl/archive_serializer_map.ipp>
#include <boost/archive/impl/basic_text_iarchive.ipp>
#include <boost/serialization/throw_exception.hpp>

#include <charconv>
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

// The characters the classic locale counts as space.
bool prv_IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool prv_IsDigit(char c) { return c >= '0' && c <= '9'; }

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
        return prv_IsDigit(*first) || *first == '.';
    } else {
        return prv_IsDigit(*first);
    }
}

[[noreturn]] void prv_InputError() {
    boost::serialization::throw_exception(
        boost::archive::archive_exception(boost::archive::archive_exception::input_stream_error));
}

}  // namespace

CheckedTextIArchive::CheckedTextIArchive(std::istream& in, unsigned int flags)
    : basic_text_iprimitive<std::istream>(prv_WithArchiveNumbers(in), 0 != (flags & boost::archive::no_codecvt)),
      basic_text_iarchive<CheckedTextIArchive>(flags) {
    if (0 == (flags & boost::archive::no_header)) {
        init();
    }
}

void CheckedTextIArchive::load(std::string& text) {
    ++_reads;
    std::size_t size = 0;
    *this >> size;
    // The one space between the length and the text.
    is.get();
    text.resize(size);
    if (size > 0) {
        is.read(text.data(), static_cast<std::streamsize>(size));
    }
}

bool CheckedTextIArchive::prv_SkipSpaces() {
    std::streambuf& buffer = *is.rdbuf();
    for (;;) {
        const char* const first = BufferWindow::Next(buffer);
        const char* const last = BufferWindow::End(buffer);
        const char* p = first;
        while (p != last && prv_IsSpace(*p)) {
            ++p;
        }
        BufferWindow::Skip(buffer, static_cast<int>(p - first));
        if (p != last) {
            return true;
        }
        // The block is used up: the next one, if any.
        if (buffer.sgetc() == std::char_traits<char>::eof()) {
            return false;
        }
    }
}

template <class T>
void CheckedTextIArchive::prv_Number(T& value) {
    if (is.rdbuf() != nullptr && is.good() && prv_SkipSpaces()) {
        std::streambuf& buffer = *is.rdbuf();
        const char* const first = BufferWindow::Next(buffer);
        const char* const last = BufferWindow::End(buffer);
        if (prv_StartsDecimal<T>(first, last)) {
            T parsed{};
            const auto [end, ec] = std::from_chars(first, last, parsed);
            if (ec == std::errc() && end != last && prv_IsSpace(*end)) {
                value = parsed;
                BufferWindow::Skip(buffer, static_cast<int>(end - first));
                return;
            }
        }
    }
    if (!(is >> value)) {
        prv_InputError();
    }
}

template void CheckedTextIArchive::prv_Number(short&);
template void CheckedTextIArchive::prv_Number(unsigned short&);
template void CheckedTextIArchive::prv_Number(int&);
template void CheckedTextIArchive::prv_Number(unsigned int&);
template void CheckedTextIArchive::prv_Number(long&);
template void CheckedTextIArchive::prv_Number(unsigned long&);
template void CheckedTextIArchive::prv_Number(long long&);
template void CheckedTextIArchive::prv_Number(unsigned long long&);
template void CheckedTextIArchive::prv_Number(float&);
template void CheckedTextIArchive::prv_Number(double&);

// Without boolalpha a truth value is the number 0 or 1.
void CheckedTextIArchive::prv_Truth(bool& value) {
    if (is.rdbuf() != nullptr && is.good() && prv_SkipSpaces()) {
        std::streambuf& buffer = *is.rdbuf();
        const char* const first = BufferWindow::Next(buffer);
        const char* const last = BufferWindow::End(buffer);
        if (last - first >= 2 && (*first == '0' || *first == '1') && prv_IsSpace(first[1])) {
            value = *first == '1';
            BufferWindow::Skip(buffer, 1);
            return;
        }
    }
    if (!(is >> value)) {
        prv_InputError();
    }
}

void CheckedTextIArchive::vload(boost::archive::class_id_type& id) {
    *this >> id;
    // -1 is the null pointer.
    if (static_cast<int>(id) < -1) {
        throw boost::archive::archive_exception(boost::archive::archive_exception::unregistered_class,
                                                "a pointer names an unknown class id");
    }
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
}

void CheckedTextIArchive::vload(boost::archive::version_type& version) {
    *this >> version;
    if (_pendingUntracked && _reads == _pendingStart + 2) {
        if (_kinds.size() <= _pendingKind) {
            _kinds.resize(_pendingKind + 1);
        }
        _kinds[_pendingKind] = Kind{true, static_cast<unsigned int>(version)};
    }
    _pendingKind = kNoKind;
    _pendingUntracked = false;
}

}  // namespace cdz::files
