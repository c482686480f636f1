#include "view/GuiPagePainter.h"

#include "view/GUI.h"
#include "view/PerformerMarker.h"

#include <cairo.h>
#include <cstdint>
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

namespace {
// The picture as a cairo image surface, its colours premultiplied by its alpha (or its mask).
std::shared_ptr<cairo_surface_t> PdfSurface(const wxImage& image) {
    const int w = image.GetWidth();
    const int h = image.GetHeight();
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* rgb = image.GetData();
    const unsigned char* alpha = image.HasAlpha() ? image.GetAlpha() : nullptr;
    const bool masked = image.HasMask();
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + size_t(y) * size_t(stride));
        for (int x = 0; x < w; ++x) {
            const size_t i = size_t(y) * size_t(w) + size_t(x);
            const unsigned r = rgb[3 * i], g = rgb[3 * i + 1], b = rgb[3 * i + 2];
            unsigned a = alpha != nullptr ? alpha[i] : 255;
            if (masked && r == image.GetMaskRed() && g == image.GetMaskGreen() && b == image.GetMaskBlue()) {
                a = 0;
            }
            row[x] = (a << 24) | ((r * a / 255) << 16) | ((g * a / 255) << 8) | (b * a / 255);
        }
    }
    cairo_surface_mark_dirty(surface);
    return std::shared_ptr<cairo_surface_t>(surface, cairo_surface_destroy);
}
}  // namespace

void GuiPagePainter::PlacePdfImage(wxDC& dc, const wxString& key, const wxBitmap& picture, double x, double y) {
    auto found = _pdfImages.find(key);
    if (found == _pdfImages.end()) {
        // Kept as its image gives it, converted once per key, not per performer.
        const wxImage image = picture.ConvertToImage();
        found = _pdfImages.emplace(key, PdfImage{wxBitmap(image), image.IsOk() ? PdfSurface(image) : nullptr}).first;
    }
    const PdfImage& kept = found->second;
    // Placed for a picture at half its pixel size, as on the screen page: drawn so, it stays centred.
    // The corner lands on a whole device pixel, as moving the device origin there would put it.
    double sx = 1.0, sy = 1.0;
    dc.GetUserScale(&sx, &sy);
    const int dx = int(x * sx), dy = int(y * sy);
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    auto* cr = gc != nullptr ? static_cast<cairo_t*>(gc->GetNativeContext()) : nullptr;
    if (cr != nullptr && sx != 0.0 && sy != 0.0) {
        // Under a cairo matrix: a scale and an origin set on the DC rebuild its whole
        // transformation twice per performer.
        cairo_save(cr);
        cairo_translate(cr, dx / sx, dy / sy);
        cairo_scale(cr, 0.5, 0.5);
        if (kept.surface != nullptr && dynamic_cast<wxGCDC*>(&dc) != nullptr) {
            // Painted as the DC paints a bitmap, from one surface for every performer: a bitmap
            // drawn through the DC is a new surface, and a new image in the document, every time.
            cairo_set_source_surface(cr, kept.surface.get(), 0, 0);
            cairo_rectangle(cr, 0, 0, cairo_image_surface_get_width(kept.surface.get()),
                            cairo_image_surface_get_height(kept.surface.get()));
            cairo_fill(cr);
        } else {
            // A document's own DC keeps one picture per bitmap, and orders it with what it still holds back.
            dc.DrawBitmap(kept.bitmap, 0, 0, true);
        }
        cairo_restore(cr);
        return;
    }
    const wxPoint origin = dc.GetDeviceOrigin();
    dc.SetDeviceOrigin(origin.x + dx, origin.y + dy);
    dc.SetUserScale(sx * 0.5, sy * 0.5);
    dc.DrawBitmap(kept.bitmap, 0, 0, true);
    dc.SetUserScale(sx, sy);
    dc.SetDeviceOrigin(origin.x, origin.y);
}
