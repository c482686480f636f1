#pragma once

#include <boost/archive/text_iarchive.hpp>
#include <wx/string.h>

#include <functional>

namespace cdz::files {

// Opens a file as a text input archive and hands it to read. Every failure is
// caught here: false, with error saying why and code holding the archive
// library's error code (-1 for a failure that is not the archive's own).
bool ReadArchiveFile(const wxString& path, const std::function<void(boost::archive::text_iarchive&)>& read,
                     wxString& error, long& code);

}  // namespace cdz::files
