#include "tools/ToolPanel.h"

#include <wx/dc.h>
#include <wx/dcclient.h>
#include <wx/sizer.h>

ToolPanel::ToolPanel(wxWindow* parent, wxWindowID id, long style)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, style | wxTAB_TRAVERSAL | wxBORDER_NONE, "toolPanel") {
    // Every pixel is painted here; no erase before it avoids flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    _mainSizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(_mainSizer);
    Bind(wxEVT_PAINT, &ToolPanel::RedrawBackground, this);
}

void ToolPanel::RedrawBackground(wxPaintEvent&) {
    wxPaintDC dc(this);
    PaintBackground(dc);
}

void ToolPanel::PaintBackground(wxDC& dc) {
    // A soft vertical shade, light at the top, as the skinned panels have.
    const wxSize size = GetClientSize();
    dc.GradientFillLinear(wxRect(0, 0, size.x, size.y), wxColour(236, 238, 242), wxColour(214, 218, 226), wxSOUTH);
}
