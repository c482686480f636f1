#pragma once

#include "archive/ArchiveNumbers.h"
#include "archive/ArchiveRecordKinds.h"
#include "archive/BufferWindow.h"

#include <boost/archive/basic_archive.hpp>
#include <boost/archive/basic_text_oarchive.hpp>
#include <boost/archive/basic_text_oprimitive.hpp>
#include <boost/archive/detail/archive_serializer_map.hpp>
#include <boost/archive/detail/oserializer.hpp>
#include <boost/archive/detail/register_archive.hpp>
#include <boost/serialization/collection_size_type.hpp>
#include <boost/serialization/item_version_type.hpp>

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <type_traits>
#include <typeinfo>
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
        if constexpr (std::is_pointer_v<Plain>) {
            prv_SavePointer(t);
        } else if constexpr (ArchiveRecordKinds::kHasPreamble<Plain>) {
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
        if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char> &&
                      !std::is_same_v<T, signed char> && !std::is_same_v<T, unsigned char> &&
                      !std::is_same_v<T, wchar_t>) {
            if (char* const room = prv_Room(kMostIntegerText)) {
                prv_Commit(room, prv_IntegerAt(prv_DelimiterAt(room), t));
                return;
            }
        } else if constexpr (std::is_same_v<T, float>) {
            if (std::isfinite(t)) {
                if (char* const room = prv_Room(1 + kMostFloatText)) {
                    prv_Commit(room, prv_FloatAt(prv_DelimiterAt(room), t));
                    return;
                }
            }
        } else if constexpr (std::is_same_v<T, boost::archive::class_id_type> ||
                             std::is_same_v<T, boost::archive::class_id_reference_type>) {
            // The first class id written after the library was handed a
            // pointer is that pointer's class's.
            if (_pointerClassSlot != nullptr) {
                *_pointerClassSlot = static_cast<int_least16_t>(t);
                _pointerClassSlot = nullptr;
            }
        }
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
    // after an object id, else a space. ..At writes it at text and returns
    // the end.
    char* prv_DelimiterAt(char* text) {
        switch (delimiter) {
        case eol:
            *text++ = '\n';
            delimiter = space;
            break;
        case space:
            *text++ = ' ';
            break;
        case none:
            delimiter = space;
            break;
        }
        return text;
    }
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

    // A delimiter and the longest integer.
    static constexpr std::size_t kMostIntegerText = 1 + 24;
    // The longest float this archive writes itself ("-d.ddddddddde+dd").
    static constexpr std::size_t kMostFloatText = ArchiveNumbers::kScientificRoom;
    template <class T>
    static char* prv_IntegerAt(char* text, T value) {
        if constexpr (std::is_signed_v<T>) {
            return std::to_chars(text, text + 24, static_cast<long long>(value)).ptr;
        } else {
            return std::to_chars(text, text + 24, static_cast<unsigned long long>(value)).ptr;
        }
    }
    // A finite float in printf's "%.8e" of the double it widens to, at text
    // (room for kMostFloatText characters): the end.
    static char* prv_FloatAt(char* text, float value);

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
    char* prv_Room(std::size_t count) {
        if (_ios.fail()) {
            prv_StreamFailed();
        }
        char* const next = BufferWindow::PutNext(*_buffer);
        return next != nullptr && static_cast<std::size_t>(BufferWindow::PutEnd(*_buffer) - next) >= count ? next
                                                                                                            : nullptr;
    }
    void prv_Commit(char* room, char* end) { BufferWindow::PutSkip(*_buffer, static_cast<int>(end - room)); }
    [[noreturn]] static void prv_StreamFailed();

    // A pointer, as the library writes it. The library looks the object's
    // class up by name (two or three searches of its class tables) on every
    // pointer: once it has written a pointer of a class that it does not
    // track, later ones of that class are written here with its class id.
    template <class P>
    void prv_SavePointer(P const pointer) {
        using Pointee = std::remove_cv_t<std::remove_pointer_t<P>>;
        using Library = boost::archive::detail::save_pointer_type<TextOArchive>;
        if (pointer != nullptr) {
            const std::type_info* type = &typeid(Pointee);
            if constexpr (std::is_polymorphic_v<Pointee>) {
                type = &typeid(*pointer);
            }
            for (const KnownPointerClass& known : _pointerClasses) {
                if (known.type == type && known.declared == &typeid(Pointee)) {
                    const void* object = pointer;
                    if constexpr (std::is_polymorphic_v<Pointee>) {
                        object = dynamic_cast<const void*>(pointer);
                    }
                    prv_SaveKnownPointer(known, object);
                    return;
                }
            }
            // Pointers written inside this one take the slot after its
            // class id has been written.
            int classId = -1;
            int* const outer = _pointerClassSlot;
            _pointerClassSlot = &classId;
            Library::invoke(*this, pointer);
            _pointerClassSlot = outer;
            if (classId >= 0) {
                prv_LearnPointerClass<Pointee>(*type, *pointer, classId);
            }
            return;
        }
        Library::invoke(*this, pointer);
    }
    template <class Pointee>
    void prv_LearnPointerClass(const std::type_info& type, const Pointee& object, int classId) {
        const boost::archive::detail::basic_pointer_oserializer* serializer = nullptr;
        if (type == typeid(Pointee)) {
            if constexpr (!boost::serialization::is_abstract<Pointee>::value) {
                serializer = &boost::serialization::singleton<
                    boost::archive::detail::pointer_oserializer<TextOArchive, Pointee>>::get_const_instance();
            }
        } else {
            const auto& declared = boost::serialization::singleton<
                typename boost::serialization::type_info_implementation<Pointee>::type>::get_const_instance();
            const boost::serialization::extended_type_info* actual = declared.get_derived_extended_type_info(object);
            if (actual == nullptr) {
                return;
            }
            serializer = static_cast<const boost::archive::detail::basic_pointer_oserializer*>(
                boost::serialization::singleton<boost::archive::detail::archive_serializer_map<TextOArchive>>::
                    get_const_instance()
                        .find(*actual));
        }
        if (serializer == nullptr || serializer->get_basic_serializer().tracking(get_flags())) {
            return;
        }
        _pointerClasses.push_back({&typeid(Pointee), &type, serializer, static_cast<int_least16_t>(classId)});
    }
    // A pointer's declared class (which the library enters in its table on
    // the first pointer of it) and its object's class.
    struct KnownPointerClass {
        const std::type_info* declared;
        const std::type_info* type;
        const boost::archive::detail::basic_pointer_oserializer* serializer;
        int_least16_t classId;
    };
    // As the library writes a pointer of a class it has written a pointer of
    // before and does not track: the class id, then the object.
    void prv_SaveKnownPointer(const KnownPointerClass& known, const void* object) {
        save(boost::archive::class_id_reference_type(boost::archive::class_id_type(known.classId)));
        boost::archive::detail::basic_oarchive::end_preamble();
        known.serializer->save_object_ptr(*this, object);
    }

    // The untracked classes whose first record, with its preamble, is written.
    std::vector<unsigned char> _untrackedMet;
    // The classes entered through register_basic_serializer.
    std::unordered_set<const void*> _registered;
    // The stream's state and buffer, reached once.
    std::ios& _ios;
    std::streambuf* _buffer;
    // The untracked classes the library has written a pointer of.
    std::vector<KnownPointerClass> _pointerClasses;
    // Where the class id of the pointer handed to the library now goes.
    int* _pointerClassSlot = nullptr;
};

}  // namespace cdz::files

// Makes the exported classes' pointer records known to this archive.
BOOST_SERIALIZATION_REGISTER_ARCHIVE(cdz::files::TextOArchive)
