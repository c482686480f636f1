#pragma once

#include <wx/bitmap.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

class wxColour;
class wxDC;
class wxImage;

// A page's device that draws a picture scaled about a device point itself, so
// that its scale and origin need not be set and put back around every marker
// (each setting rebuilds a graphics context's whole transformation).
class PictureAtDevicePoint {
public:
    virtual ~PictureAtDevicePoint() = default;
    // Draws the picture, its mask applied, with its top left corner at the device
    // point and at `share` of the device's user scale: as setting that origin and
    // scale, drawing the picture at (0, 0) and setting them back would draw it.
    virtual void DrawPictureAt(const wxBitmap& picture, const wxPoint& device, double share) = 0;
};

// What the drill model asks of the field renderer when it draws on a page (the
// print layout, a printout, a PDF document): where the field lies on the page,
// the marker pictures, the selection mark and the PDF document's images. The
// base class knows no pictures, so markers and marks are left out.
class PagePainter {
public:
    virtual ~PagePainter() = default;

    // The painter in use, never null.
    static PagePainter& Get();
    // Installs a painter (null restores the one without pictures); the caller keeps ownership.
    static void Set(PagePainter* painter);

    // (ox, oy): a field point (x, y) lies on the page at (x·100 + ox, −y·100 + oy).
    virtual wxPoint GetCanvasImageOffset() const { return wxPoint(0, 0); }
    // The mark of a selected performer, its corner at the point minus (26, 26).
    virtual void DrawSelectionMark(wxDC& /*dc*/, const wxPoint& /*point*/) {}
    // The renderer's marker picture of that name in its own colours, null when it has none.
    virtual const wxBitmap* GetMarkerBitmap(const wxString& /*name*/) { return nullptr; }
    // A performer's marker picture: the named marker in the performer's colour.
    virtual wxBitmap GetPerformerMarkerBitmap(const wxString& /*name*/, const wxColour& /*colour*/) {
        return wxBitmap();
    }
    // Whether the dc draws into a PDF document.
    virtual bool IsPdf(const wxDC& /*dc*/) const { return false; }
    // The PDF document places the picture kept under key (the first picture given
    // for a key is the one kept) at (x, y) in page units.
    virtual void PlacePdfImage(wxDC& /*dc*/, const wxString& /*key*/, const wxBitmap& /*picture*/, double /*x*/,
                               double /*y*/) {}
};
