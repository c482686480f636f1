#pragma once

#include "files/CheckedTextIArchive.h"
#include "files/TextOArchive.h"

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
//
// With rewrite as well, the child writes what it read anew and the parent reads
// that text instead of the file: a damaged file whose read the child survived
// by chance never reaches the parent. Only for documents that read back
// exactly as written.
bool ReadArchiveFile(const wxString& path, const std::function<void(cdz::files::CheckedTextIArchive&)>& read,
                     wxString& error, long& code, bool probe = false,
                     const std::function<void(cdz::files::TextOArchive&)>& rewrite = nullptr);

}  // namespace cdz::files
