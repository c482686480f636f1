#pragma once

#include "files/ArchiveRecordKinds.h"

#include <boost/archive/basic_archive.hpp>
#include <boost/archive/basic_text_iarchive.hpp>
#include <boost/archive/basic_text_iprimitive.hpp>
#include <boost/archive/detail/iserializer.hpp>
#include <boost/archive/detail/register_archive.hpp>
#include <boost/serialization/collection_size_type.hpp>
#include <boost/serialization/item_version_type.hpp>

#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>
#include <type_traits>
#include <vector>

namespace cdz::files {

// The text input archive every document and undo record is read with. It reads
// boost's text archive, taking each number straight from the stream's buffer
// where it lies whole (anything else goes through the stream as the library's
// own archive reads it). It also refuses, with an archive error, two things
// that no file of this program holds and that the archive library takes on
// trust, reading foreign memory:
// - a pointer record naming a negative class id (the library indexes its class
//   table with it unchecked);
// - a reference back to an object read before: each object of this program is
//   written whole wherever it is reached, and such a reference would make a
//   pointer alias an object that the reader owns elsewhere.
// Class ids beyond the table cannot be told here (collections of numbers join
// the table without a record of their own): the probe read guards those.
//
// The library looks a record's class up by its type name on every record.
// Only a class's first record holds its preamble (tracking flag, version): an
// untracked class met once reads its later records here, as the library
// would, with the version its first record gave.
class CheckedTextIArchive : public boost::archive::basic_text_iprimitive<std::istream>,
                            public boost::archive::basic_text_iarchive<CheckedTextIArchive> {
public:
    explicit CheckedTextIArchive(std::istream& in, unsigned int flags = 0);
    ~CheckedTextIArchive() override = default;

    // Lets the pointer read next, of a class met before, refer back to an
    // object read before: for a reader that keeps such a pointer and never owns
    // it or reads through it.
    void AllowBackReference() {
        _backReferenceAllowed = true;
        _backReferenceStart = _reads;
    }

private:
    friend class boost::archive::detail::interface_iarchive<CheckedTextIArchive>;
    friend class boost::archive::detail::common_iarchive<CheckedTextIArchive>;
    friend class boost::archive::basic_text_iarchive<CheckedTextIArchive>;
    friend class boost::archive::load_access;

    using basic_text_iarchive<CheckedTextIArchive>::load_override;
    template <class T>
    void load_override(T& t) {
        if constexpr (ArchiveRecordKinds::kHasPreamble<T>) {
            const std::size_t kind = ArchiveRecordKinds::IndexOf<T>();
            if (kind < _kinds.size() && _kinds[kind].known) {
                boost::serialization::singleton<boost::archive::detail::iserializer<CheckedTextIArchive, T>>::
                    get_const_instance()
                        .load_object_data(*this, &t, _kinds[kind].version);
                return;
            }
            _pendingKind = kind;
            _pendingStart = _reads;
        } else if constexpr (boost::serialization::implementation_level<T>::value !=
                             boost::serialization::primitive_type) {
            _pendingKind = kNoKind;
        }
        basic_text_iarchive<CheckedTextIArchive>::load_override(t);
    }

    template <class T>
    void load(T& t) {
        ++_reads;
        if constexpr (std::is_same_v<T, bool>) {
            prv_Truth(t);
        } else if constexpr (std::is_same_v<T, char> || std::is_same_v<T, signed char> ||
                             std::is_same_v<T, unsigned char> || std::is_same_v<T, wchar_t>) {
            basic_text_iprimitive<std::istream>::load(t);
        } else if constexpr (std::is_integral_v<T> || std::is_same_v<T, float> || std::is_same_v<T, double>) {
            prv_Number(t);
        } else if constexpr (std::is_same_v<T, boost::serialization::collection_size_type>) {
            std::size_t size = 0;
            prv_Number(size);
            t = boost::serialization::collection_size_type(size);
        } else if constexpr (std::is_same_v<T, boost::archive::class_id_type> ||
                             std::is_same_v<T, boost::archive::class_id_reference_type>) {
            int_least16_t& id = t;
            prv_Number(id);
        } else if constexpr (std::is_same_v<T, boost::archive::object_id_type> ||
                             std::is_same_v<T, boost::archive::object_reference_type>) {
            uint_least32_t& id = t;
            prv_Number(id);
        } else if constexpr (std::is_same_v<T, boost::archive::tracking_type>) {
            bool& tracking = t;
            prv_Truth(tracking);
        } else {
            basic_text_iprimitive<std::istream>::load(t);
        }
    }
    void load(boost::archive::version_type& t) {
        ++_reads;
        unsigned int v = 0;
        prv_Number(v);
        t = boost::archive::version_type(v);
    }
    void load(boost::serialization::item_version_type& t) {
        ++_reads;
        unsigned int v = 0;
        prv_Number(v);
        t = boost::serialization::item_version_type(v);
    }
    void load(std::string& text);

    void vload(boost::archive::class_id_type& id) override;
    void vload(boost::archive::object_id_type& id) override;
    void vload(boost::archive::tracking_type& tracking) override;
    void vload(boost::archive::version_type& version) override;

    // A number that lies whole in the buffer's current block, followed by a
    // space, is taken there; anything else the stream reads.
    template <class T>
    void prv_Number(T& value);
    void prv_Truth(bool& value);
    // Skips the spaces before a token: false at the end of the input.
    bool prv_SkipSpaces();
    bool prv_SkipRun(std::streambuf& buffer);

    // Tracked objects read so far: a new one takes the next id.
    unsigned int _objectsMet = 0;
    bool _backReferenceAllowed = false;
    unsigned long _backReferenceStart = 0;

    // What the first record of each class met so far gave.
    struct Kind {
        bool known = false;
        unsigned int version = 0;
    };
    std::vector<Kind> _kinds;
    // The class whose record the library reads now: its preamble, if it has
    // one here, is the first two values read after it began.
    static constexpr std::size_t kNoKind = static_cast<std::size_t>(-1);
    std::size_t _pendingKind = kNoKind;
    unsigned long _pendingStart = 0;
    bool _pendingUntracked = false;
    // Values read so far.
    unsigned long _reads = 0;
};

}  // namespace cdz::files

// Makes the exported classes' pointer records known to this archive.
BOOST_SERIALIZATION_REGISTER_ARCHIVE(cdz::files::CheckedTextIArchive)
