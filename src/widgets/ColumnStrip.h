#pragma once

#include <wx/bitmap.h>
#include <wx/image.h>

class wxDC;

namespace cdz::misc {

// Shows what drawing the picture (unmasked) once at every x from fromX to toX
// shows: its first column stretched up to toX, the whole picture at toX. The
// stretched strip is kept in `strip` and made again only when its size changes.
void DrawFirstColumnAcross(wxDC& dc, const wxImage& picture, wxBitmap& strip, int fromX, int toX);

// What drawing the picture (unmasked, without alpha) at x = 0, w, 2w... shows on a strip of
// the given width and the picture's height, w being the picture's width: made as one picture.
wxImage TileAcross(const wxImage& picture, int width);

}  // namespace cdz::misc
