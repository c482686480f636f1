#pragma once

#include "foundation/PagePainter.h"

#include <wx/bitmap.h>

#include <map>
#include <memory>
#include <tuple>

class Gui;
typedef struct _cairo_surface cairo_surface_t;

// The field renderer's side of page drawing: its canvas offset, its marker
// pictures (each performer colour made once), its selection mark, and the
// images a PDF page keeps by key. A PDF page is a cairo PDF surface in a wxGCDC.
class GuiPagePainter : public PagePainter {
public:
    explicit GuiPagePainter(Gui* gui) : _gui(gui) {}

    wxPoint GetCanvasImageOffset() const override;
    void DrawSelectionMark(wxDC& dc, const wxPoint& point) override;
    const wxBitmap* GetMarkerBitmap(const wxString& name) override;
    wxBitmap GetPerformerMarkerBitmap(const wxString& name, const wxColour& colour) override;
    bool IsPdf(const wxDC& dc) const override;
    void PlacePdfImage(wxDC& dc, const wxString& key, const wxBitmap& picture, double x, double y) override;

private:
    // A picture kept for PDF pages, with the cairo surface painted for it: the PDF writer
    // embeds a surface once however often the pages paint it.
    struct PdfImage {
        wxBitmap bitmap;
        std::shared_ptr<cairo_surface_t> surface;
    };
    Gui* _gui;
    std::map<std::tuple<wxString, unsigned char, unsigned char, unsigned char>, wxBitmap> _performerBitmaps;
    std::map<wxString, PdfImage> _pdfImages;
};
