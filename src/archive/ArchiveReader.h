#pragma once

#include "archive/CheckedTextIArchive.h"

#include <wx/string.h>

#include <functional>

namespace cdz::files {

// Opens a file as a text input archive and hands it to read, in this process:
// the archive refuses what would bring the archive library down (see
// CheckedTextIArchive), and the model's readers refuse values no drill holds
// (see ArchiveLimits). Every failure is caught here: false, with error saying
// why and code holding the archive library's error code (-1 for a failure that
// is not the archive's own). A read that fails may leave what it read into
// half built: callers read into copies of their own, or put back what they held.
bool ReadArchiveFile(const wxString& path, const std::function<void(cdz::files::CheckedTextIArchive&)>& read,
                     wxString& error, long& code);

}  // namespace cdz::files
