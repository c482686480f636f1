#pragma once

#include "foundation/PagePainter.h"

#include <wx/bitmap.h>

#include <map>
#include <tuple>

class Gui;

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
    void PlacePdfImage(wxDC& dc, const wxString& key, const wxImage& image, double x, double y) override;

private:
    Gui* _gui;
    std::map<std::tuple<wxString, unsigned char, unsigned char, unsigned char>, wxBitmap> _performerBitmaps;
    std::map<wxString, wxBitmap> _pdfImages;
};
