#pragma once

// Archive encoding of wxString (stand-in: the text as a UTF-8 narrow string).

#include <boost/serialization/split_free.hpp>
#include <boost/serialization/string.hpp>
#include <wx/string.h>

#include <string>

namespace boost {
namespace serialization {

template <class Archive>
void save(Archive& ar, const wxString& text, const unsigned int /*version*/) {
    const std::string narrow = text.utf8_string();
    ar << narrow;
}

template <class Archive>
void load(Archive& ar, wxString& text, const unsigned int /*version*/) {
    std::string narrow;
    ar >> narrow;
    text = wxString::FromUTF8(narrow);
}

}  // namespace serialization
}  // namespace boost

BOOST_SERIALIZATION_SPLIT_FREE(wxString)
