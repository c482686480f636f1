#pragma once

#include <wx/image.h>
#include <wx/string.h>

namespace cdz::image {

// Decodes the picture file at path into image as wxImage::LoadFile(path, type, index)
// does, but reads the file whole first and decodes it from memory. The toolkit's file
// stream asks the system for the file's size and place a dozen times or more while its
// readers probe and rewind, and the window's hundreds of small button pictures paid more
// for those calls than for decoding. A file that cannot be read whole (missing, empty,
// very large) goes through the toolkit's own path, with its messages.
bool LoadImageFile(wxImage& image, const wxString& path, wxBitmapType type = wxBITMAP_TYPE_ANY, int index = -1);

}  // namespace cdz::image
