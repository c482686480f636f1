#pragma once
// Included into every test source: lets GoogleTest print toolkit values readably.
#include <wx/string.h>

#include <ostream>

inline void PrintTo(const wxString& text, std::ostream* os) { *os << '"' << text.utf8_string() << '"'; }
