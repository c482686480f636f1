#pragma once

#include "archive/CheckedTextIArchive.h"
#include "archive/TextOArchive.h"

#include <sstream>
#include <string>

namespace cdz::test {

// The text of a boost archive holding the value, and the value read back from such text.

template <class T>
std::string ArchiveOf(const T& value) {
    std::ostringstream out;
    {
        cdz::files::TextOArchive oa(out);
        oa << value;
    }
    return out.str();
}

template <class T>
T FromArchive(const std::string& text) {
    std::istringstream in(text);
    cdz::files::CheckedTextIArchive ia(in);
    T value;
    ia >> value;
    return value;
}

}  // namespace cdz::test
