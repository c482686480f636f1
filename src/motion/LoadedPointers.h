#pragma once

#include <memory>
#include <vector>

namespace cdz::misc {

// Frees what a failed archive read left in a vector of pointers, each object
// once. The archive library (1.74) stores each element before it reads the
// element's object and, when that read fails, leaves the half-read object in
// the element: it is freed here with the others. (Lists the program owns are
// read through cdz::files::PointerListRecord, which owns each object as it is
// read.)
template <class T>
void DeleteLoadedPointers(std::vector<T*>& pointers) {
    for (T*& pointer : pointers) {
        const std::unique_ptr<T> freed(pointer);
        pointer = nullptr;
    }
    pointers.clear();
}

}  // namespace cdz::misc
