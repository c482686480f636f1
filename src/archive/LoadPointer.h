#pragma once

#include <boost/version.hpp>

#include <memory>

namespace cdz::files {

// Reads one pointer record. When the read fails part way, the library (1.74, as
// this program is built with) leaves the object it was reading, half read, in
// the pointer it reads into: it is freed here before the failure goes on, so
// that it is freed exactly once and the caller never sees it.
template <class T, class Archive>
T* LoadPointer(Archive& ar) {
    static_assert(BOOST_VERSION >= 107400, "a failed read's half-read object is the reader's to free");
    T* pointer = nullptr;
    try {
        ar >> pointer;
    } catch (...) {
        const std::unique_ptr<T> halfRead(pointer);
        throw;
    }
    return pointer;
}

}  // namespace cdz::files
