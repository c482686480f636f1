#pragma once

#include <wx/image.h>
#include <wx/string.h>

namespace cdz::image {

// Decodes the picture file at path into image as wxImage::LoadFile(path, type, index)
// does, but reads the file whole first and decodes it from memory. The toolkit's file
// stream asks the system for the file's size and place a dozen times or more while its
// readers probe and rewind, and the window's hundreds of small button pictures paid more
// for those calls than for decoding. A very large file is decoded from its stream. Only a
// regular file is read: anything else (missing, a folder, a device, a pipe) gives false.
bool LoadImageFile(wxImage& image, const wxString& path, wxBitmapType type = wxBITMAP_TYPE_ANY, int index = -1);

}  // namespace cdz::image
