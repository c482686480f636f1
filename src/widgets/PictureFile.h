#pragma once

#include <wx/bitmap.h>
#include <wx/string.h>

namespace cdz::misc {

// A picture file decoded by the toolkit's own image readers into a bitmap: a missing or
// unreadable file gives an empty bitmap. (A bitmap read straight from a file goes through
// the desktop's picture loaders, which cost several times as much for the small GIF and
// PNG pictures of the window and load their plug-ins on first use.)
wxBitmap ReadBitmap(const wxString& path, wxBitmapType type);

}  // namespace cdz::misc
