#pragma once

#include "archive/ArchiveNumbers.h"
#include "archive/ArchiveRecordKinds.h"
#include "archive/BufferWindow.h"

#include <boost/archive/basic_archive.hpp>
#include <boost/archive/basic_text_iarchive.hpp>
#include <boost/archive/basic_text_iprimitive.hpp>
#include <boost/archive/detail/iserializer.hpp>
#include <boost/archive/detail/register_archive.hpp>
#include <boost/serialization/collection_size_type.hpp>
#include <boost/serialization/item_version_type.hpp>
#include <boost/serialization/tracking.hpp>
#include <boost/serialization/type_info_implementation.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <istream>
#include <string>
#include <type_traits>
#include <unordered_set>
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
// - a pointer record's class id that is neither one met before nor the next
//   new one (the archive keeps a copy of the library's class table for this:
//   every class the library enters in it, with or without a record);
// - a collection or a text longer than the rest of the input could hold;
// - records nested deeper than any drill nests them.
// Each is refused before the library reads on, so that a damaged file is read
// in the program's own process, never into a crash.
//
// The library looks a record's class up by its type name on every record.
// Only a class's first record holds its preamble (tracking flag, version): an
// untracked class met once reads its later records here, as the library
// would, with the version its first record gave. The first record may be a
// pointer's, whose preamble the library reads before the object: the object
// records of that class are read here from then on as well.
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
    // Records nest no deeper in any drill: past this, a file is refused
    // rather than read into the end of the stack.
    static constexpr int kMostNesting = 400;

    // Whether the library enters a record of T in its class table (as it
    // does for every class read as an object with a preamble, or tracked).
    template <class T>
    static constexpr bool kEntersClassTable =
        std::is_class_v<T> &&
        (boost::serialization::implementation_level<T>::value >= boost::serialization::object_class_info ||
         (boost::serialization::implementation_level<T>::value == boost::serialization::object_serializable &&
          boost::serialization::tracking_level<T>::value != boost::serialization::track_never));

    template <class U>
    void load_override(U& t) {
        using T = std::remove_cv_t<U>;
        if constexpr (std::is_pointer_v<T>) {
            // The class id read next is this pointer's: a class read through a
            // polymorphic pointer names its class when it is new.
            using Pointee = std::remove_cv_t<std::remove_pointer_t<T>>;
            _pointerNamesClass = std::is_polymorphic_v<Pointee>;
            _pointerClass = &boost::serialization::singleton<
                typename boost::serialization::type_info_implementation<Pointee>::type>::get_const_instance();
        }
        if constexpr (boost::serialization::implementation_level<T>::value != boost::serialization::primitive_type) {
            if (++_nesting > kMostNesting) {
                prv_TooDeep();
            }
            // Any record begun ends the preamble of the pointer record read before it.
            _pointerRecordClass = nullptr;
            struct Leave {
                int& nesting;
                ~Leave() { --nesting; }
            } leave{_nesting};
            prv_LoadRecord(t);
        } else {
            basic_text_iarchive<CheckedTextIArchive>::load_override(t);
        }
    }

    template <class U>
    void prv_LoadRecord(U& t) {
        using T = std::remove_cv_t<U>;
        if constexpr (ArchiveRecordKinds::kHasPreamble<T>) {
            const std::size_t kind = ArchiveRecordKinds::IndexOf<T>();
            if (kind < _kinds.size() && _kinds[kind].known) {
                // What the class's serializer would do, without its virtual call.
                boost::serialization::serialize_adl(*this, const_cast<T&>(t), _kinds[kind].version);
                return;
            }
            // Reached at a class's first records only: the lookup stays off the common path.
            const auto& serializer = boost::serialization::singleton<
                boost::archive::detail::iserializer<CheckedTextIArchive, T>>::get_const_instance();
            // The object a pointer record brings, whose class preamble that record held.
            if (prv_KnowFromPointerPreamble(kind, serializer)) {
                serializer.load_object_data(*this, &t, _kinds[kind].version);
                return;
            }
            _pendingKind = kind;
            _pendingStart = _reads;
        } else if constexpr (boost::serialization::implementation_level<T>::value !=
                             boost::serialization::primitive_type) {
            _pendingKind = kNoKind;
        }
        if constexpr (kEntersClassTable<T>) {
            prv_EnterClass(boost::serialization::singleton<
                           boost::archive::detail::iserializer<CheckedTextIArchive, T>>::get_const_instance());
        }
        if constexpr (std::is_pointer_v<T>) {
            prv_LoadPointer(t);
        } else {
            basic_text_iarchive<CheckedTextIArchive>::load_override(t);
        }
    }

    // A pointer record read as the library reads it, with the two steps it
    // repeats on every pointer done once per class here: entering the
    // pointer's class, and finding the way from the record's class up to the
    // pointer's (for an object of one class the base lies at one offset).
    template <class Pointer>
    void prv_LoadPointer(Pointer& t) {
        using Loader = boost::archive::detail::load_pointer_type<CheckedTextIArchive>;
        using Pointee = std::remove_cv_t<std::remove_pointer_t<Pointer>>;
        Loader::check_load(t);
        const std::size_t kind = ArchiveRecordKinds::IndexOf<Pointee*>();
        if (kind >= _pointerKinds.size()) {
            _pointerKinds.resize(kind + 1);
        }
        if (!_pointerKinds[kind].registered) {
            _pointerKinds[kind].declared = Loader::register_type(*this, t);
            _pointerKinds[kind].registered = true;
        }
        const boost::archive::detail::basic_pointer_iserializer* const declared = _pointerKinds[kind].declared;
        const boost::archive::detail::basic_pointer_iserializer* const read =
            load_pointer(reinterpret_cast<void*&>(t), declared, Loader::find);
        if (read != declared) {
            t = static_cast<Pointer>(prv_Upcast(
                _pointerKinds[kind], *read,
                boost::serialization::singleton<
                    typename boost::serialization::type_info_implementation<Pointee>::type>::get_const_instance(),
                const_cast<void*>(static_cast<const void*>(t))));
        }
    }

public:
    // The library enters the class a pointer is declared with before it reads
    // the pointer: the copy of its table follows.
    // The library asks again for every pointer it reads; a class entered once
    // is entered for good, in the library's table as in the copy.
    void register_basic_serializer(const boost::archive::detail::basic_iserializer& serializer) {
        if (!_registered.insert(&serializer).second) {
            return;
        }
        prv_EnterClass(serializer);
        boost::archive::detail::basic_iarchive::register_basic_serializer(serializer);
    }

private:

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
            prv_CheckSize(size, "a collection");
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
    void vload(boost::archive::class_name_type& name) override;
    void vload(boost::archive::object_id_type& id) override;
    void vload(boost::archive::tracking_type& tracking) override;
    void vload(boost::archive::version_type& version) override;

    // A number that lies whole in the buffer's current block, followed by a
    // space, is taken there; anything else the stream reads. prv_Number takes
    // the writer's commonest forms after its one space and nothing else, in
    // line at every read (nearly every value of a drill: a call apiece costs
    // as much as the reading); prv_NumberInBlock the other forms and spaces;
    // prv_NumberElsewhere what the stream must read.
    template <class T>
    [[gnu::always_inline]] void prv_Number(T& value) {
        std::streambuf* const buffer = _stream->rdbuf();
        if (buffer != nullptr && _stream->rdstate() == std::ios::goodbit) {
            const char* const next = BufferWindow::Next(*buffer);
            const char* const last = BufferWindow::End(*buffer);
            if (next != nullptr && last - next >= 3 && next[0] == ' ') {
                if constexpr (std::is_same_v<T, float>) {
                    if (prv_DigitTimesPower(next + 1, last, value, *buffer)) {
                        return;
                    }
                } else if constexpr (std::is_integral_v<T>) {
                    if (prv_QuickInteger(next, last, value, *buffer)) {
                        return;
                    }
                }
            }
        }
        prv_NumberInBlock(value);
    }
    // The writer's commonest float, a digit times a power of ten and a space
    // (ArchiveNumbers::DigitTimesPower), taken where it lies. False, nothing
    // taken, for anything else.
    [[gnu::always_inline]] static bool prv_DigitTimesPower(const char* first, const char* last, float& value,
                                                           std::streambuf& buffer) {
        ArchiveNumbers::FloatWords words;
        if (!ArchiveNumbers::TakeFloatWords(first, last, words) ||
            !ArchiveNumbers::SignedDigitTimesPower(words, value)) {
            return false;
        }
        // The space before the number, the number and the space after it.
        BufferWindow::Skip(buffer, static_cast<int>(words.digits + 15 - (first - 1)));
        return true;
    }
    // One to four digits and a space, as nearly every integer of a drill is
    // (flags, kinds, counts, event types); within every type read here.
    template <class T>
    [[gnu::always_inline]] static bool prv_QuickInteger(const char* next, const char* last, T& value,
                                                        std::streambuf& buffer) {
        const char* const first = next + 1;
        const char* const stop = first + std::min<std::ptrdiff_t>(last - first - 1, 4);
        const char* p = first;
        unsigned int magnitude = 0;
        for (; p != stop && ArchiveNumbers::IsDigit(*p); ++p) {
            magnitude = magnitude * 10 + static_cast<unsigned int>(*p - '0');
        }
        if (p == first || !ArchiveNumbers::IsSpace(*p)) {
            return false;
        }
        value = static_cast<T>(magnitude);
        BufferWindow::Skip(buffer, static_cast<int>(p - next));
        return true;
    }
    template <class T>
    [[gnu::noinline]] void prv_NumberInBlock(T& value);
    template <class T>
    [[gnu::noinline]] void prv_NumberElsewhere(T& value, bool inBlock);
    // The writer's one space and digit, then a space, in line; anything else in prv_TruthElsewhere.
    [[gnu::always_inline]] void prv_Truth(bool& value) {
        if (std::streambuf* const buffer = _stream->rdbuf();
            buffer != nullptr && _stream->rdstate() == std::ios::goodbit) {
            const char* const next = BufferWindow::Next(*buffer);
            if (next != nullptr && BufferWindow::End(*buffer) - next >= 3 && next[0] == ' ' &&
                (next[1] == '0' || next[1] == '1') && ArchiveNumbers::IsSpace(next[2])) {
                value = next[1] == '1';
                BufferWindow::Skip(*buffer, 2);
                return;
            }
        }
        prv_TruthElsewhere(value);
    }
    [[gnu::noinline]] void prv_TruthElsewhere(bool& value);
    // Skips the spaces before a token: false at the end of the input.
    bool prv_SkipSpaces();
    bool prv_SkipRun(std::streambuf& buffer);

    [[noreturn]] static void prv_TooDeep();
    void prv_EnterClass(const boost::archive::detail::basic_iserializer& serializer);
    // Whether the value just read is the nth after the pointer record's class, at its depth.
    bool prv_InPointerPreamble(unsigned long nth) const {
        return _pointerRecordClass != nullptr && _reads == _pointerRecordRead + nth && _nesting == _pointerRecordNesting;
    }
    // Whether a pointer record gave the preamble of the class of kind, untracked:
    // the class is then known from now on, with the version that preamble gave.
    bool prv_KnowFromPointerPreamble(std::size_t kind, const boost::archive::detail::basic_iserializer& serializer);
    // Refuses a pointer record of class id whose class is not the pointer's
    // class nor one derived from it: the library would read the record as that
    // class before it found out.
    void prv_CheckPointerClass(const boost::archive::detail::basic_iserializer& serializer);

    // What a pointer's declared class needs at every read: the library's
    // reader of it, once entered, and the offset of the class in each class
    // of record met through such a pointer.
    struct Upcast {
        const boost::archive::detail::basic_pointer_iserializer* record;
        std::ptrdiff_t offset;
    };
    struct PointerKind {
        bool registered = false;
        const boost::archive::detail::basic_pointer_iserializer* declared = nullptr;
        std::vector<Upcast> upcasts;
    };
    // The object read through a pointer as the pointer's class, as the
    // library's own upcast gives it (refused where it finds no way).
    static void* prv_Upcast(PointerKind& kind, const boost::archive::detail::basic_pointer_iserializer& record,
                            const boost::serialization::extended_type_info& to, void* object);

    // Refuses a size larger than the rest of the input could hold.
    void prv_CheckSize(std::size_t size, const char* what);

    // The classes of the library's table, by class id, and the same as a set.
    std::vector<const boost::archive::detail::basic_iserializer*> _classTable;
    std::unordered_set<const void*> _classes;
    // The classes the library has entered through register_basic_serializer.
    std::unordered_set<const void*> _registered;
    // Pairs of a record's class and a pointer's declared class found to fit.
    struct FittingClass {
        const void* record;
        const void* pointer;
    };
    std::vector<FittingClass> _fittingClasses;
    // By class id, the pointer class last found to fit it: most class ids
    // are only ever read through pointers of one class.
    std::vector<const boost::serialization::extended_type_info*> _lastFitByClassId;
    // By ArchiveRecordKinds index of the pointer type.
    std::vector<PointerKind> _pointerKinds;
    // The class the pointer read now is declared with.
    const boost::serialization::extended_type_info* _pointerClass = nullptr;
    // The pointer read now names its class when new; the class named next
    // must be one the table does not hold.
    bool _pointerNamesClass = false;
    bool _newClassNamed = false;
    int _nesting = 0;
    // Characters in the whole input (or the most a size can be).
    std::streamoff _inputSize = 0;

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
    // The class of the pointer record read now, and the value count at its class
    // id (or name): the library reads its preamble next if the class is new to it.
    const boost::archive::detail::basic_iserializer* _pointerRecordClass = nullptr;
    unsigned long _pointerRecordRead = 0;
    // The preamble is read at the pointer's own depth: records nested inside the
    // object (its members' first records) are deeper.
    int _pointerRecordNesting = 0;
    bool _pointerRecordUntracked = false;
    // The preambles that pointer records held, each class once (a few dozen at most).
    struct PointerPreamble {
        const boost::archive::detail::basic_iserializer* serializer;
        unsigned int version;
        bool untracked;
    };
    std::vector<PointerPreamble> _pointerPreambles;
    // Values read so far.
    unsigned long _reads = 0;
    // The stream's state and buffer, reached once: the library keeps the
    // stream as an istream, whose state lies behind a virtual base.
    std::ios* _stream = nullptr;
};

}  // namespace cdz::files

// Makes the exported classes' pointer records known to this archive.
BOOST_SERIALIZATION_REGISTER_ARCHIVE(cdz::files::CheckedTextIArchive)
