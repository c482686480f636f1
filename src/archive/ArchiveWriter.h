#pragma once

#include "archive/SafeFileWriter.h"
#include "archive/TextOArchive.h"

#include <wx/string.h>

#include <ostream>

namespace cdz::files {

// Writes value as a text archive file through the safe writer (see
// WriteFileSafely): false, with error saying why, and the old file kept.
template <class T>
bool WriteArchiveFile(const wxString& path, const T& value, wxString& error) {
    return WriteFileSafely(
        path,
        [&value](std::ostream& out) {
            TextOArchive archive(out);
            archive << value;
        },
        error);
}

}  // namespace cdz::files
