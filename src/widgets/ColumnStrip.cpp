/*
 * Two ways to repeat a picture sideways without drawing each copy: one paints on a device context
 * and keeps a stretched column between calls, the other copies pixel rows into a new image.
 */
#include "widgets/ColumnStrip.h"

#include <wx/dc.h>

#include <algorithm>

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
    // From 10 to 14 the strip is 4 wide and covers 10 to 13, and the whole picture follows at 14;
    // with equal ends there is no strip. Size alone decides on reuse, so a strip must stay with
    // one picture.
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

wxImage TileAcross(const wxImage& picture, int width) {
    if (!picture.IsOk() || width <= 0) {
        return wxImage();
    }
    const int w = picture.GetWidth();
    const int h = picture.GetHeight();
    wxImage tiled(width, h, false);
    const unsigned char* from = picture.GetData();
    unsigned char* to = tiled.GetData();
    for (int y = 0; y < h; ++y) {
        const unsigned char* row = from + size_t(y) * w * 3;
        unsigned char* out = to + size_t(y) * width * 3;
        for (int x = 0; x < width; x += w) {
            // The last copy is cut at the edge: 4 pixels across 10 gives runs of 4, 4 and 2.
            const int n = std::min(w, width - x);
            std::copy(row, row + size_t(n) * 3, out + size_t(x) * 3);
        }
    }
    return tiled;
}

}  // namespace cdz::misc
