#pragma once

#include <vector>

namespace cdz::misc {

// Frees what a failed archive read left in a vector of pointers. The archive library
// stores each element before reading its object and deletes that object when the
// read fails, so the last element it reached may point to freed memory: it is
// dropped without being deleted (at worst one object leaks), the others are freed.
template <class T>
void DeleteLoadedPointers(std::vector<T*>& pointers) {
    int last = static_cast<int>(pointers.size()) - 1;
    while (last >= 0 && pointers[last] == nullptr) --last;
    for (int i = 0; i < last; ++i) delete pointers[i];
    pointers.clear();
}

}  // namespace cdz::misc
