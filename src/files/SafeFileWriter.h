#pragma once

#include <wx/string.h>

#include <functional>
#include <ostream>

namespace cdz::files {

// Writes a file so that the old one survives any failure: the content goes to a
// temporary file in the same folder, which replaces the target only once it was
// written and flushed whole. On failure the temporary file is removed, the
// target is untouched, and error says why.
bool WriteFileSafely(const wxString& path, const std::function<void(std::ostream&)>& write, wxString& error);

}  // namespace cdz::files
