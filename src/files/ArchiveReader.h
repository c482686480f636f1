#pragma once

#include <boost/archive/text_iarchive.hpp>
#include <wx/string.h>

#include <functional>

namespace cdz::files {

// Opens a file as a text input archive and hands it to read. Every failure is
// caught here: false, with error saying why and code holding the archive
// library's error code (-1 for a failure that is not the archive's own).
//
// The archive library crashes on some damaged pointer records (a class id it
// never registered). With probe set, the file is first read in a child process
// cut off from the windows; a file that brings the child down, or keeps it
// reading too long, is refused without touching anything here.
bool ReadArchiveFile(const wxString& path, const std::function<void(boost::archive::text_iarchive&)>& read,
                     wxString& error, long& code, bool probe = false);

}  // namespace cdz::files
