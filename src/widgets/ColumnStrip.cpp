#include "widgets/ColumnStrip.h"

#include <wx/dc.h>

namespace cdz::misc {

void DrawFirstColumnAcross(wxDC& dc, const wxImage& picture, wxBitmap& strip, int fromX, int toX) {
    if (!picture.IsOk() || toX < fromX) {
        return;
    }
    const wxBitmap whole(picture);
    // Overlapping copies of a wider picture with an alpha channel blend: those are drawn one by one.
    if (picture.GetWidth() != 1 && picture.HasAlpha()) {
        for (int x = fromX; x <= toX; ++x) {
            dc.DrawBitmap(whole, x, 0, false);
        }
        return;
    }
    const int width = toX - fromX;
    if (width > 0) {
        if (!strip.IsOk() || strip.GetWidth() != width || strip.GetHeight() != picture.GetHeight()) {
            const wxImage column = picture.GetSubImage(wxRect(0, 0, 1, picture.GetHeight()));
            strip = wxBitmap(column.Scale(width, column.GetHeight(), wxIMAGE_QUALITY_NEAREST));
        }
        dc.DrawBitmap(strip, fromX, 0, false);
    }
    dc.DrawBitmap(whole, toX, 0, false);
}

}  // namespace cdz::misc
