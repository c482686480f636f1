#include "printing/PdfDC.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>
#include <wx/dcgraph.h>
#include <wx/filename.h>
#include <wx/fontutil.h>
#include <wx/graphics.h>
#include <wx/paper.h>
#include <wx/intl.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <tuple>
#include <utility>

namespace {

constexpr double kPointsPerPixel = 72.0 / PdfDC::kPixelsPerInch;

// The paper in millimetres, turned as the print data says.
wxRealPoint PaperMillimetres(const wxPrintData& data) {
    wxRealPoint size(data.GetPaperSize().x, data.GetPaperSize().y);
    const wxPrintPaperType* paper =
        wxThePrintPaperDatabase != nullptr ? wxThePrintPaperDatabase->FindPaperType(data.GetPaperId()) : nullptr;
    if (paper != nullptr && data.GetPaperId() != wxPAPER_NONE) {
        // Tenths of a millimetre in the database, exact where whole millimetres are not (Letter).
        size = wxRealPoint(paper->GetWidth() / 10.0, paper->GetHeight() / 10.0);
    } else if (size.x <= 0 || size.y <= 0) {
        size = wxRealPoint(215.9, 279.4);  // Letter
    }
    if (data.GetOrientation() == wxLANDSCAPE) {
        size = wxRealPoint(size.y, size.x);
    }
    return size;
}

class PdfDCImpl : public wxGCDCImpl {
public:
    PdfDCImpl(wxDC* owner, const wxPrintData& data) : wxGCDCImpl(owner), _target(data.GetFilename()) {
        _millimetres = PaperMillimetres(data);
        _widthPt = _millimetres.x * 72.0 / 25.4;
        _heightPt = _millimetres.y * 72.0 / 25.4;
        _partial = _target + ".part";
        _surface = cairo_pdf_surface_create(_partial.utf8_string().c_str(), _widthPt, _heightPt);
        if (cairo_surface_status(_surface) != CAIRO_STATUS_SUCCESS) {
            prv_Fail(cairo_status_to_string(cairo_surface_status(_surface)));
            return;
        }
        cairo_pdf_surface_set_metadata(_surface, CAIRO_PDF_METADATA_CREATOR, "Cadenzia");
        prv_NewContext();
    }

    ~PdfDCImpl() override {
        if (!_ended) {
            Discard();
        }
        prv_Release();
    }

    void DoGetSize(int* width, int* height) const override {
        if (width != nullptr) *width = int(_widthPt / kPointsPerPixel + 0.5);
        if (height != nullptr) *height = int(_heightPt / kPointsPerPixel + 0.5);
    }
    void DoGetSizeMM(int* width, int* height) const override {
        if (width != nullptr) *width = int(_millimetres.x + 0.5);
        if (height != nullptr) *height = int(_millimetres.y + 0.5);
    }
    wxSize GetPPI() const override { return wxSize(int(PdfDC::kPixelsPerInch), int(PdfDC::kPixelsPerInch)); }

    bool StartDoc(const wxString& /*message*/) override { return _error.empty() && _surface != nullptr; }
    void StartPage() override {}
    void EndPage() override {
        if (_cr == nullptr) return;
        if (wxGraphicsContext* gc = GetGraphicsContext()) gc->Flush();
        cairo_show_page(_cr);
        // A fresh context per page, so no clipping, transformation or state runs on.
        prv_NewContext();
    }
    void EndDoc() override {
        if (_ended) return;
        _ended = true;
        if (_surface == nullptr) return;
        if (wxGraphicsContext* gc = GetGraphicsContext()) gc->Flush();
        cairo_surface_finish(_surface);
        const cairo_status_t status = cairo_surface_status(_surface);
        prv_Release();
        if (status != CAIRO_STATUS_SUCCESS) {
            prv_Fail(cairo_status_to_string(status));
            wxRemoveFile(_partial);
            return;
        }
        if (!wxRenameFile(_partial, _target, true)) {
            prv_Fail(_("The PDF file could not be written."));
            wxRemoveFile(_partial);
        }
    }

    void Discard() {
        _ended = true;
        prv_Release();
        if (wxFileExists(_partial)) wxRemoveFile(_partial);
        if (wxFileExists(_target)) wxRemoveFile(_target);
    }

    // A picture drawn again and again (a performer's marker, the field's floor,
    // the logo) is turned into one cairo image for the whole document: the
    // document then holds it once and every page refers to it, where a fresh
    // image per drawing would be converted, compressed and stored each time.
    void DoDrawBitmap(const wxBitmap& bitmap, wxCoord x, wxCoord y, bool useMask) override {
        wxGraphicsContext* gc = GetGraphicsContext();
        if (gc == nullptr || !bitmap.IsOk() || bitmap.GetDepth() == 1) {
            wxGCDCImpl::DoDrawBitmap(bitmap, x, y, useMask);
            return;
        }
        const int w = bitmap.GetScaledWidth();
        const int h = bitmap.GetScaledHeight();
        gc->DrawBitmap(prv_Picture(*gc, bitmap, useMask), x, y, w, h);
        CalcBoundingBox(x, y);
        CalcBoundingBox(x + w, y + h);
    }

    // Text goes through Pango as the graphics context's own drawing does, but each
    // text is laid out once per document and font: the same labels, counts and
    // headings recur on every page, and laying them out is most of the cost of
    // writing them. Multi-line text, an opaque background or a raster
    // operation go the toolkit's way.
    void DoDrawText(const wxString& text, wxCoord x, wxCoord y) override {
        if (!prv_ShowText(text, x, y, 0.0)) wxGCDCImpl::DoDrawText(text, x, y);
    }
    void DoDrawRotatedText(const wxString& text, wxCoord x, wxCoord y, double angle) override {
        if (!prv_ShowText(text, x, y, angle)) wxGCDCImpl::DoDrawRotatedText(text, x, y, angle);
    }

    // The same texts are measured on every page (labels, counts, headings, and
    // every drawn text for its bounds): each is measured once per font and scale.
    void DoGetTextExtent(const wxString& text, wxCoord* width, wxCoord* height, wxCoord* descent = nullptr,
                         wxCoord* externalLeading = nullptr, const wxFont* theFont = nullptr) const override {
        const wxFont& font = theFont != nullptr && theFont->IsOk() ? *theFont : GetFont();
        if (!font.IsOk() || GetGraphicsContext() == nullptr) {
            wxGCDCImpl::DoGetTextExtent(text, width, height, descent, externalLeading, theFont);
            return;
        }
        double sx = 1.0, sy = 1.0;
        GetUserScale(&sx, &sy);
        const TextKey key{font.GetRefData(), text, sx, sy};
        auto found = _extents.find(key);
        if (found == _extents.end()) {
            Extent e{font, {0, 0, 0, 0}};
            wxGCDCImpl::DoGetTextExtent(text, &e.size[0], &e.size[1], &e.size[2], &e.size[3], &font);
            found = _extents.emplace(key, e).first;
        }
        const wxCoord* size = found->second.size;
        if (width != nullptr) *width = size[0];
        if (height != nullptr) *height = size[1];
        if (descent != nullptr) *descent = size[2];
        if (externalLeading != nullptr) *externalLeading = size[3];
    }

    const wxString& GetTarget() const { return _target; }
    const wxString& GetError() const { return _error; }

private:
    void prv_NewContext() {
        cairo_t* cr = cairo_create(_surface);
        // The page is measured in 96-to-the-inch pixels; a PDF unit is a point.
        cairo_scale(cr, kPointsPerPixel, kPointsPerPixel);
        wxGraphicsContext* gc = wxGraphicsRenderer::GetCairoRenderer()->CreateContextFromNativeContext(cr);
        // The graphics context holds its own reference.
        if (_cr != nullptr) cairo_destroy(_cr);
        _cr = cr;
        SetGraphicsContext(gc);
    }
    void prv_Release() {
        SetGraphicsContext(nullptr);
        if (_cr != nullptr) {
            cairo_destroy(_cr);
            _cr = nullptr;
        }
        if (_surface != nullptr) {
            cairo_surface_destroy(_surface);
            _surface = nullptr;
        }
        _pictures.clear();
        _extents.clear();
        _layouts.clear();
        _pangoContexts.clear();
    }
    // The document's image of the bitmap; the bitmap is kept with it, so its data
    // stays the same while the document is written.
    const wxGraphicsBitmap& prv_Picture(wxGraphicsContext& gc, const wxBitmap& bitmap, bool useMask) {
        const bool masked = useMask && bitmap.GetMask() != nullptr;
        const auto key = std::make_pair(static_cast<const void*>(bitmap.GetRefData()), masked);
        auto found = _pictures.find(key);
        if (found == _pictures.end()) {
            wxBitmap kept(bitmap);
            wxBitmap drawn(bitmap);
            if (!masked && drawn.GetMask() != nullptr) drawn.SetMask(nullptr);
            found = _pictures.emplace(key, Picture{kept, gc.GetRenderer()->CreateBitmap(drawn)}).first;
        }
        return found->second.image;
    }
    // Draws a one-line text from the document's layouts; false when the toolkit must draw it.
    bool prv_ShowText(const wxString& text, wxCoord x, wxCoord y, double angle) {
        const wxFont& font = GetFont();
        if (_cr == nullptr || !_textThroughLayouts || !font.IsOk() || text.find('\n') != wxString::npos ||
            GetLogicalFunction() != wxCOPY || GetBackgroundMode() != wxBRUSHSTYLE_TRANSPARENT) {
            return false;
        }
        if (text.empty()) return true;
        cairo_save(_cr);
        const bool rotated = angle != 0.0;
        if (rotated) {
            cairo_translate(_cr, x, y);
            cairo_rotate(_cr, -angle * M_PI / 180.0);
        }
        PangoLayout* layout = prv_Layout(font, text, !rotated);
        if (layout == nullptr) {
            cairo_restore(_cr);
            return false;
        }
        const wxColour colour = GetTextForeground();
        cairo_set_source_rgba(_cr, colour.Red() / 255.0, colour.Green() / 255.0, colour.Blue() / 255.0,
                              colour.Alpha() / 255.0);
        if (rotated) {
            cairo_move_to(_cr, 0, 0);
        } else {
            cairo_move_to(_cr, x, y);
        }
        pango_cairo_show_layout(_cr, layout);
        cairo_restore(_cr);
        wxCoord w = 0, h = 0;
        DoGetTextExtent(text, &w, &h);
        if (!rotated) {
            CalcBoundingBox(x, y);
            CalcBoundingBox(x + w, y + h);
        }
        return true;
    }

    // The document's layout of the text in the font at the context's present scale and turn.
    PangoLayout* prv_Layout(const wxFont& font, const wxString& text, bool checkable) {
        cairo_matrix_t m;
        cairo_get_matrix(_cr, &m);
        const std::array<double, 4> turn{m.xx, m.yx, m.xy, m.yy};
        LayoutKey key{font.GetRefData(), text, turn};
        auto found = _layouts.find(key);
        if (found != _layouts.end()) return found->second.layout.get();
        // Laid out as the graphics context lays out its text: a context for
        // this scale and turn, the font's description, its underline and
        // strike-through. (A desktop whose fonts are scaled makes the toolkit
        // scale them here too; the first text of each font then measures
        // differently and the document's text goes the toolkit's way.)
        auto context = _pangoContexts.find(turn);
        if (context == _pangoContexts.end()) {
            context = _pangoContexts.emplace(turn, GObjectRef<PangoContext>(pango_cairo_create_context(_cr))).first;
        }
        GObjectRef<PangoLayout> layout(pango_layout_new(context->second.get()));
        pango_layout_set_font_description(layout.get(), font.GetNativeFontInfo()->description);
        const wxScopedCharBuffer utf8 = text.utf8_str();
        pango_layout_set_text(layout.get(), utf8.data(), int(utf8.length()));
        font.GTKSetPangoAttrs(layout.get());
        if (checkable && !prv_SameMeasure(font, text, layout.get())) {
            _textThroughLayouts = false;
            return nullptr;
        }
        PangoLayout* made = layout.get();
        _layouts.emplace(std::move(key), LayoutEntry{font, std::move(layout)});
        return made;
    }

    // The first text of each font is measured both ways: should this toolkit lay
    // text out differently, the document's text goes the toolkit's way.
    bool prv_SameMeasure(const wxFont& font, const wxString& text, PangoLayout* layout) {
        if (!_checkedFonts.emplace(font.GetRefData(), font).second) return true;
        PangoRectangle logical;
        pango_layout_get_extents(layout, nullptr, &logical);
        wxCoord w = 0, h = 0;
        DoGetTextExtent(text, &w, &h);
        const double lw = double(logical.width) / PANGO_SCALE;
        const double lh = double(logical.height) / PANGO_SCALE;
        return std::abs(lw - w) <= 1.0 && std::abs(lh - h) <= 1.0;
    }

    void prv_Fail(const wxString& why) {
        if (_error.empty()) _error = why;
        m_ok = false;
    }

    wxString _target;
    wxString _partial;
    wxString _error;
    wxRealPoint _millimetres;
    double _widthPt = 0;
    double _heightPt = 0;
    cairo_surface_t* _surface = nullptr;
    cairo_t* _cr = nullptr;
    bool _ended = false;
    struct Picture {
        wxBitmap bitmap;
        wxGraphicsBitmap image;
    };
    std::map<std::pair<const void*, bool>, Picture> _pictures;
    using TextKey = std::tuple<const void*, wxString, double, double>;
    struct Extent {
        wxFont font;  // kept, so its data stays the same while its sizes are kept
        wxCoord size[4];  // width, height, descent, external leading
    };
    mutable std::map<TextKey, Extent> _extents;

    template <typename T>
    struct GObjectUnref {
        void operator()(T* object) const { g_object_unref(object); }
    };
    template <typename T>
    using GObjectRef = std::unique_ptr<T, GObjectUnref<T>>;
    using Turn = std::array<double, 4>;
    using LayoutKey = std::tuple<const void*, wxString, Turn>;
    struct LayoutEntry {
        wxFont font;  // kept, so its data stays the same while its layouts are kept
        GObjectRef<PangoLayout> layout;
    };
    std::map<LayoutKey, LayoutEntry> _layouts;
    std::map<Turn, GObjectRef<PangoContext>> _pangoContexts;
    std::map<const void*, wxFont> _checkedFonts;
    bool _textThroughLayouts = true;
};

}  // namespace

PdfDC::PdfDC(const wxPrintData& printData) : wxDC(new PdfDCImpl(this, printData)) {}

PdfDC::~PdfDC() = default;

const wxString& PdfDC::GetFileName() const { return static_cast<const PdfDCImpl*>(GetImpl())->GetTarget(); }

wxString PdfDC::GetError() const { return static_cast<const PdfDCImpl*>(GetImpl())->GetError(); }

void PdfDC::Discard() { static_cast<PdfDCImpl*>(GetImpl())->Discard(); }
