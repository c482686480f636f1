#pragma once

#include "archive/LoadPointer.h"

#include <boost/serialization/access.hpp>
#include <boost/serialization/collection_size_type.hpp>
#include <boost/serialization/item_version_type.hpp>
#include <boost/serialization/library_version_type.hpp>
#include <boost/serialization/split_member.hpp>
#include <boost/serialization/tracking.hpp>
#include <boost/serialization/version.hpp>
#include <boost/version.hpp>

#include <cstddef>
#include <memory>
#include <type_traits>
#include <vector>

namespace cdz::files {

// The head of a collection as the library writes it: the count, then the item version.
template <class Archive>
void SaveCollectionHead(Archive& ar, std::size_t size, unsigned int itemVersion) {
    const boost::serialization::collection_size_type count(size);
    ar << count;
    const boost::serialization::item_version_type version(itemVersion);
    ar << version;
}

// The count of a collection's head; files of library version 3 and older carry no item version.
template <class Archive>
std::size_t LoadCollectionHead(Archive& ar) {
    boost::serialization::collection_size_type count;
    ar >> count;
    if (boost::serialization::library_version_type(3) < ar.get_library_version()) {
        boost::serialization::item_version_type itemVersion(0);
        ar >> itemVersion;
    }
    return count;
}

// A list of owned objects, written and read as the archive library writes and
// reads a std::vector of plain pointers to them: the same class preamble on
// the first list of the archive, count, item version and pointer records, so
// that files stay byte for byte what they were when the list held plain
// pointers. Every list of the same element class goes through this record, as
// the class tables of writer and reader must meet each class at the same place.
//
// A read takes over each object as soon as its record is read. When a read
// fails part way, the library (1.74, as this program is built with) leaves the
// object it was reading, half read, in the pointer it reads into: LoadPointer
// frees that one, and the objects read before it stay with the list, so each is
// freed exactly once. The element classes derive from one base at most, so
// that the pointer the library leaves is the object's own.
//
// A list of values kept in place is written the same way, a pointer to each
// value (their class is never tracked, so each is written whole); it is read
// back as a list of owned objects.
//
// A list may own objects of a class Owned derived from T and be written as
// the list of pointers to T it was once held as: a read keeps the objects of
// class Owned alone, and frees whatever else of T's kind a damaged file holds.
// A list held through shared owners is written the same way.
template <class T, class Owned = T>
class PointerListRecord {
    static_assert(BOOST_VERSION >= 107400, "a failed read's half-read object is the reader's to free");
    static_assert(std::is_base_of_v<T, Owned>, "the list's objects are written as pointers to T");

public:
    explicit PointerListRecord(const std::vector<std::unique_ptr<Owned>>& written) : _written(&written) {}
    explicit PointerListRecord(std::vector<std::unique_ptr<Owned>>& read) : _written(&read), _read(&read) {}
    explicit PointerListRecord(const std::vector<std::shared_ptr<Owned>>& shared) : _shared(&shared) {}
    explicit PointerListRecord(const std::vector<T>& values) : _values(&values) {
        static_assert(std::is_same_v<T, Owned>, "values are read back as objects of their own class");
        static_assert(boost::serialization::tracking_level<T>::value == boost::serialization::track_never,
                      "a pointer into the list must never be taken for an object written before");
    }

private:
    friend class boost::serialization::access;

    template <class Archive>
    void save(Archive& ar, const unsigned int /*version*/) const {
        if (_values != nullptr) {
            SaveCollectionHead(ar, _values->size(), boost::serialization::version<T*>::value);
            for (const T& value : *_values) {
                // The pointer type of the list of pointers that such lists were written from.
                T* const pointer = const_cast<T*>(&value);
                ar << pointer;
            }
            return;
        }
        if (_shared != nullptr) {
            prv_SaveOwners(ar, *_shared);
            return;
        }
        prv_SaveOwners(ar, *_written);
    }

    template <class Archive, class Owners>
    static void prv_SaveOwners(Archive& ar, const Owners& owners) {
        SaveCollectionHead(ar, owners.size(), boost::serialization::version<T*>::value);
        for (const auto& owner : owners) {
            T* const pointer = owner.get();
            ar << pointer;
        }
    }

    template <class Archive>
    void load(Archive& ar, const unsigned int /*version*/) {
        const std::size_t count = LoadCollectionHead(ar);
        _read->clear();
        _read->reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            if constexpr (std::is_same_v<T, Owned>) {
                _read->emplace_back(LoadPointer<T>(ar));
            } else {
                std::unique_ptr<T> loaded(LoadPointer<T>(ar));
                if (dynamic_cast<Owned*>(loaded.get()) != nullptr) {
                    _read->emplace_back(static_cast<Owned*>(loaded.release()));
                }
            }
        }
    }

    BOOST_SERIALIZATION_SPLIT_MEMBER()

    const std::vector<std::unique_ptr<Owned>>* _written = nullptr;
    std::vector<std::unique_ptr<Owned>>* _read = nullptr;
    const std::vector<std::shared_ptr<Owned>>* _shared = nullptr;
    const std::vector<T>* _values = nullptr;
};

}  // namespace cdz::files
