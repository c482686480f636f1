#include "files/CheckedTextIArchive.h"

#include "files/ArchiveNumbers.h"

#include <boost/archive/archive_exception.hpp>

namespace cdz::files {

namespace {

// The archive takes the stream's number facets when it is made.
std::istream& prv_WithArchiveNumbers(std::istream& in) {
    ArchiveNumbers::ImbueForArchiveReading(in);
    return in;
}

}  // namespace

CheckedTextIArchive::CheckedTextIArchive(std::istream& in) : boost::archive::text_iarchive(prv_WithArchiveNumbers(in)) {}

void CheckedTextIArchive::vload(boost::archive::class_id_type& id) {
    static_cast<boost::archive::text_iarchive&>(*this) >> id;
    // -1 is the null pointer.
    if (static_cast<int>(id) < -1) {
        throw boost::archive::archive_exception(boost::archive::archive_exception::unregistered_class,
                                                "a pointer names an unknown class id");
    }
}

void CheckedTextIArchive::vload(boost::archive::object_id_type& id) {
    static_cast<boost::archive::text_iarchive&>(*this) >> id;
    if (static_cast<unsigned int>(id) != _objectsMet) {
        throw boost::archive::archive_exception(boost::archive::archive_exception::other_exception,
                                                "a record refers back to an object read before");
    }
    ++_objectsMet;
}

}  // namespace cdz::files
