#pragma once

#include <wx/string.h>

// A look at a picture file before it is decoded: its size read from the header
// (PNG, JPEG, BMP, GIF, TGA), so that a picture too large to hold in memory is
// refused before any of it is read.
namespace cdz::image {

// The largest side of a picture the program takes for a floor or a prop face.
constexpr int kLargestSide = 8192;

// False when the header is not one of the kinds above or is cut short.
bool ReadImageSize(const wxString& path, int& width, int& height);

// Empty when the picture may be decoded; otherwise a message for the user saying why not.
wxString CheckImageFile(const wxString& path);

}  // namespace cdz::image
