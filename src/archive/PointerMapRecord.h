#pragma once

#include "archive/PointerListRecord.h"

#include <boost/serialization/access.hpp>
#include <boost/serialization/split_member.hpp>
#include <boost/serialization/utility.hpp>
#include <boost/serialization/version.hpp>
#include <boost/version.hpp>

#include <map>
#include <memory>
#include <utility>

namespace cdz::files {

// A map of owned objects, written and read as the archive library writes and
// reads a std::map<Key, T*>: the same class preamble on the first map of the
// archive, count, item version, then one (key, pointer) pair record per entry
// with the pair's own preamble on the first pair, so that files stay byte for
// byte what they were when the map held plain pointers. The pairs are written
// one by one from the owned map (no copy of it is made). Every map of the same
// key and element class goes through this record, as the class tables of
// writer and reader must meet each class at the same place.
//
// A read takes over each object as soon as its pair is read. When a read fails
// part way, the library (1.74) leaves the object it was reading, half read, in
// the pointer it reads into: that one is freed here, and the entries read
// before it stay with the map, so each is freed exactly once. The element
// class derives from one base at most, so that the pointer the library leaves
// is the object's own.
template <class Key, class T>
class PointerMapRecord {
    static_assert(BOOST_VERSION >= 107400, "a failed read's half-read object is the reader's to free");

public:
    using Owners = std::map<Key, std::unique_ptr<T>>;
    // The library's element: the pair a std::map<Key, T*> holds.
    using Entry = std::pair<const Key, T*>;

    explicit PointerMapRecord(const Owners& written) : _written(&written) {}
    explicit PointerMapRecord(Owners& read) : _written(&read), _read(&read) {}

private:
    friend class boost::serialization::access;

    template <class Archive>
    void save(Archive& ar, const unsigned int /*version*/) const {
        SaveCollectionHead(ar, _written->size(), boost::serialization::version<Entry>::value);
        for (const auto& [key, owner] : *_written) {
            const Entry entry(key, owner.get());
            ar << entry;
        }
    }

    template <class Archive>
    void load(Archive& ar, const unsigned int /*version*/) {
        _read->clear();
        const std::size_t count = LoadCollectionHead(ar);
        auto hint = _read->begin();
        for (std::size_t i = 0; i < count; ++i) {
            Entry entry(Key(), nullptr);
            try {
                ar >> entry;
            } catch (...) {
                const std::unique_ptr<T> halfRead(entry.second);
                throw;
            }
            // A later entry of a key already read is dropped, as the library's map drops it.
            std::unique_ptr<T> owner(entry.second);
            hint = _read->emplace_hint(hint, entry.first, std::move(owner));
            ++hint;
        }
    }

    BOOST_SERIALIZATION_SPLIT_MEMBER()

    const Owners* _written;
    Owners* _read = nullptr;
};

}  // namespace cdz::files
