#pragma once

#include "files/ArchiveRecordKinds.h"

#include <boost/archive/basic_archive.hpp>
#include <boost/archive/basic_text_oarchive.hpp>
#include <boost/archive/basic_text_oprimitive.hpp>
#include <boost/archive/detail/oserializer.hpp>
#include <boost/archive/detail/register_archive.hpp>
#include <boost/serialization/collection_size_type.hpp>
#include <boost/serialization/item_version_type.hpp>

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <type_traits>
#include <unordered_set>
#include <vector>

namespace cdz::files {

// The text output archive every document and undo record is written with. It
// writes boost's text archive byte for byte, but puts numbers and delimiters
// straight into the stream's buffer: the stream's formatting (a sentry, the
// locale's facets) per number was most of a save.
class TextOArchive : public boost::archive::basic_text_oprimitive<std::ostream>,
                     public boost::archive::basic_text_oarchive<TextOArchive> {
public:
    explicit TextOArchive(std::ostream& out, unsigned int flags = 0);
    ~TextOArchive() override = default;

    void put(char c);
    void put(const char* text);
    void save_binary(const void* address, std::size_t count);

    // The library asks again for every pointer it writes; a class entered
    // once stays in its table.
    void register_basic_serializer(const boost::archive::detail::basic_oserializer& serializer) {
        if (_registered.insert(&serializer).second) {
            boost::archive::detail::basic_oarchive::register_basic_serializer(serializer);
        }
    }

private:
    friend class boost::archive::detail::interface_oarchive<TextOArchive>;
    friend class boost::archive::detail::common_oarchive<TextOArchive>;
    friend class boost::archive::basic_text_oarchive<TextOArchive>;
    friend class boost::archive::save_access;

    using basic_text_oarchive<TextOArchive>::save_override;
    template <class T>
    void save_override(T& t) {
        using Plain = std::remove_cv_t<T>;
        if constexpr (ArchiveRecordKinds::kHasPreamble<Plain>) {
            const auto& serializer =
                boost::serialization::singleton<boost::archive::detail::oserializer<TextOArchive, Plain>>::
                    get_const_instance();
            const std::size_t kind = ArchiveRecordKinds::IndexOf<Plain>();
            if (kind < _untrackedMet.size() && _untrackedMet[kind]) {
                serializer.save_object_data(*this, &t);
                return;
            }
            basic_text_oarchive<TextOArchive>::save_override(t);
            if (!serializer.tracking(get_flags())) {
                if (_untrackedMet.size() <= kind) {
                    _untrackedMet.resize(kind + 1);
                }
                _untrackedMet[kind] = true;
            }
        } else {
            basic_text_oarchive<TextOArchive>::save_override(t);
        }
    }

    template <class T>
    void save(const T& t) {
        newtoken();
        if constexpr (std::is_same_v<T, bool>) {
            prv_Write(t ? "1" : "0", 1);
        } else if constexpr (std::is_same_v<T, char> || std::is_same_v<T, signed char> ||
                             std::is_same_v<T, unsigned char> || std::is_same_v<T, wchar_t>) {
            // As the stream writes them: the number, never the character.
            prv_Integer(static_cast<long long>(t));
        } else if constexpr (std::is_integral_v<T>) {
            prv_Integer(t);
        } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
            prv_Float(t);
        } else if constexpr (std::is_same_v<T, boost::archive::class_id_type> ||
                             std::is_same_v<T, boost::archive::class_id_reference_type>) {
            prv_Integer(static_cast<long long>(static_cast<int_least16_t>(t)));
        } else if constexpr (std::is_same_v<T, boost::archive::object_id_type> ||
                             std::is_same_v<T, boost::archive::object_reference_type>) {
            prv_Integer(static_cast<unsigned long long>(static_cast<uint_least32_t>(t)));
        } else if constexpr (std::is_same_v<T, boost::archive::tracking_type>) {
            prv_Write(static_cast<bool>(t) ? "1" : "0", 1);
        } else if constexpr (std::is_same_v<T, boost::serialization::collection_size_type>) {
            prv_Integer(static_cast<std::size_t>(t));
        } else {
            basic_text_oprimitive<std::ostream>::save(t);
        }
    }
    void save(const boost::archive::version_type& t) { save(static_cast<unsigned int>(t)); }
    void save(const boost::serialization::item_version_type& t) { save(static_cast<unsigned int>(t)); }
    void save(const std::string& text);
    void save(const char* text);

    // The delimiter before the next token, as the library's own: a line end
    // after an object id, else a space.
    void newtoken() {
        switch (delimiter) {
        case eol:
            put('\n');
            delimiter = space;
            break;
        case space:
            put(' ');
            break;
        case none:
            delimiter = space;
            break;
        }
    }

    void prv_Integer(long long value);
    void prv_Integer(unsigned long long value);
    template <class T>
    void prv_Integer(T value) {
        if constexpr (std::is_signed_v<T>) {
            prv_Integer(static_cast<long long>(value));
        } else {
            prv_Integer(static_cast<unsigned long long>(value));
        }
    }
    // Both widths of integer, straight into the buffer when there is room.
    template <class T>
    void prv_IntegerText(T value);
    void prv_Float(float value);
    void prv_Float(double value);
    void prv_Write(const char* text, std::size_t count);
    // Room for count characters straight in the stream's buffer, or null; what
    // was put there, up to end, then joins the buffer's text.
    char* prv_Room(std::size_t count);
    void prv_Commit(char* room, char* end);

    // The untracked classes whose first record, with its preamble, is written.
    std::vector<unsigned char> _untrackedMet;
    // The classes entered through register_basic_serializer.
    std::unordered_set<const void*> _registered;
};

}  // namespace cdz::files

// Makes the exported classes' pointer records known to this archive.
BOOST_SERIALIZATION_REGISTER_ARCHIVE(cdz::files::TextOArchive)
