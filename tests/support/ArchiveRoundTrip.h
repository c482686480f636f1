#pragma once

#include <boost/archive/text_iarchive.hpp>
#include <boost/archive/text_oarchive.hpp>

#include <sstream>
#include <string>

namespace cdz::test {

// The text of a boost archive holding the value, and the value read back from such text.

template <class T>
std::string ArchiveOf(const T& value) {
    std::ostringstream out;
    {
        boost::archive::text_oarchive oa(out);
        oa << value;
    }
    return out.str();
}

template <class T>
T FromArchive(const std::string& text) {
    std::istringstream in(text);
    boost::archive::text_iarchive ia(in);
    T value;
    ia >> value;
    return value;
}

}  // namespace cdz::test
