#pragma once

#include <boost/serialization/level.hpp>

#include <cstddef>
#include <type_traits>

namespace cdz::files {

// A small number for each class whose records carry the library's class
// preamble, so that an archive can keep what it knows of the class in a table
// rather than look the class up by name on every record.
class ArchiveRecordKinds {
public:
    // A class written with a class preamble (a tracking flag and a version on
    // its first record): every class, unless declared otherwise.
    template <class T>
    static constexpr bool kHasPreamble =
        std::is_class_v<T> && boost::serialization::implementation_level<T>::value ==
                                  boost::serialization::object_class_info;

    template <class T>
    static std::size_t IndexOf() {
        static const std::size_t index = prv_Next();
        return index;
    }

private:
    static std::size_t prv_Next();
};

}  // namespace cdz::files
