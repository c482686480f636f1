#include "view/GuiPagePainter.h"

#include "view/GUI.h"
#include "view/PerformerMarker.h"

#include <cairo.h>
#include <wx/dc.h>
#include <wx/dcgraph.h>
#include <wx/graphics.h>
#include <wx/image.h>

wxPoint GuiPagePainter::GetCanvasImageOffset() const {
    const int* offset = _gui->GetCanvasImageOffset();
    return wxPoint(offset[0], offset[1]);
}

void GuiPagePainter::DrawSelectionMark(wxDC& dc, const wxPoint& point) { _gui->DrawCircleHighlightBitmap(&dc, point); }

const wxBitmap* GuiPagePainter::GetMarkerBitmap(const wxString& name) {
    const PerformerMarker* marker = _gui->GetPerformerMarker(name);
    return marker != nullptr && marker->GetBitmap().IsOk() ? &marker->GetBitmap() : nullptr;
}

wxBitmap GuiPagePainter::GetPerformerMarkerBitmap(const wxString& name, const wxColour& colour) {
    // A page of a few hundred performers would otherwise recolour a picture per performer.
    const auto key = std::make_tuple(name, colour.Red(), colour.Green(), colour.Blue());
    auto found = _performerBitmaps.find(key);
    if (found == _performerBitmaps.end()) {
        found = _performerBitmaps.emplace(key, _gui->CreatePerformerMarkerBitmap(name, colour)).first;
    }
    return found->second;
}

bool GuiPagePainter::IsPdf(const wxDC& dc) const {
    const auto* gcdc = dynamic_cast<const wxGCDC*>(&dc);
    if (gcdc == nullptr || gcdc->GetGraphicsContext() == nullptr) {
        return false;
    }
    auto* cr = static_cast<cairo_t*>(gcdc->GetGraphicsContext()->GetNativeContext());
    return cr != nullptr && cairo_surface_get_type(cairo_get_target(cr)) == CAIRO_SURFACE_TYPE_PDF;
}

void GuiPagePainter::PlacePdfImage(wxDC& dc, const wxString& key, const wxImage& image, double x, double y) {
    auto found = _pdfImages.find(key);
    if (found == _pdfImages.end()) {
        found = _pdfImages.emplace(key, wxBitmap(image)).first;
    }
    // Placed for a picture at half its pixel size, as on the screen page: drawn so, it stays centred.
    double sx = 1.0, sy = 1.0;
    dc.GetUserScale(&sx, &sy);
    const wxPoint origin = dc.GetDeviceOrigin();
    dc.SetDeviceOrigin(origin.x + int(x * sx), origin.y + int(y * sy));
    dc.SetUserScale(sx * 0.5, sy * 0.5);
    dc.DrawBitmap(found->second, 0, 0, true);
    dc.SetUserScale(sx, sy);
    dc.SetDeviceOrigin(origin.x, origin.y);
}
