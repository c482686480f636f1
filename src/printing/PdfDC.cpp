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

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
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
    template <typename T>
    struct GObjectUnref {
        void operator()(T* object) const { g_object_unref(object); }
    };
    template <typename T>
    using GObjectRef = std::unique_ptr<T, GObjectUnref<T>>;
    using Turn = std::array<double, 4>;
    using LayoutKey = std::tuple<int, wxString, Turn>;
    struct LayoutEntry {
        GObjectRef<PangoLayout> layout;
        wxCoord size[4];  // width, height, descent, external leading
    };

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

    // Text goes through Pango as the graphics context's own drawing and
    // measuring do, but each text is laid out once per document, font and scale
    // and both measured and drawn from that layout: the same labels, counts and
    // headings recur on every page, and laying text out is most of the cost of
    // writing it. Multi-line text, an opaque background or a raster operation
    // go the toolkit's way.
    void DoDrawText(const wxString& text, wxCoord x, wxCoord y) override {
        if (!prv_ShowText(text, x, y, 0.0)) wxGCDCImpl::DoDrawText(text, x, y);
    }
    void DoDrawRotatedText(const wxString& text, wxCoord x, wxCoord y, double angle) override {
        if (!prv_ShowText(text, x, y, angle)) wxGCDCImpl::DoDrawRotatedText(text, x, y, angle);
    }

    void DoGetTextExtent(const wxString& text, wxCoord* width, wxCoord* height, wxCoord* descent = nullptr,
                         wxCoord* externalLeading = nullptr, const wxFont* theFont = nullptr) const override {
        const wxFont& font = theFont != nullptr && theFont->IsOk() ? *theFont : GetFont();
        // No text has no size, as the toolkit measures it (a layout would give it a line's height).
        wxCoord size[4] = {0, 0, 0, 0};
        if (!text.empty()) {
            if (const LayoutEntry* entry = font.IsOk() ? prv_Layout(font, text) : nullptr) {
                std::copy(entry->size, entry->size + 4, size);
            } else if (!font.IsOk() || GetGraphicsContext() == nullptr) {
                wxGCDCImpl::DoGetTextExtent(text, width, height, descent, externalLeading, theFont);
                return;
            } else {
                prv_ToolkitExtent(font, text, size);
            }
        }
        if (width != nullptr) *width = size[0];
        if (height != nullptr) *height = size[1];
        if (descent != nullptr) *descent = size[2];
        if (externalLeading != nullptr) *externalLeading = size[3];
    }
    // Measured as the toolkit measures them, from the letter "g".
    wxCoord GetCharHeight() const override {
        wxCoord h = 0;
        DoGetTextExtent("g", nullptr, &h);
        return h;
    }
    wxCoord GetCharWidth() const override {
        wxCoord w = 0;
        DoGetTextExtent("g", &w, nullptr);
        return w;
    }

    const wxString& GetTarget() const { return _target; }
    bool KeepsTextLayouts() const { return _textThroughLayouts; }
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
        _fontIds.clear();
        _descriptionIds.clear();
        _checkedFonts.clear();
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
        const bool rotated = angle != 0.0;
        // Measured upright, for the bounds, before the context turns.
        wxCoord w = 0, h = 0;
        if (!rotated) DoGetTextExtent(text, &w, &h);
        cairo_save(_cr);
        if (rotated) {
            cairo_translate(_cr, x, y);
            cairo_rotate(_cr, -angle * M_PI / 180.0);
        }
        const LayoutEntry* entry = prv_Layout(font, text);
        if (entry == nullptr) {
            cairo_restore(_cr);
            return false;
        }
        const wxColour colour = GetTextForeground();
        cairo_set_source_rgba(_cr, colour.Red() / 255.0, colour.Green() / 255.0, colour.Blue() / 255.0,
                              colour.Alpha() / 255.0);
        cairo_move_to(_cr, rotated ? 0 : x, rotated ? 0 : y);
        pango_cairo_show_layout(_cr, entry->layout.get());
        cairo_restore(_cr);
        if (!rotated) {
            CalcBoundingBox(x, y);
            CalcBoundingBox(x + w, y + h);
        }
        return true;
    }

    // The document's layout of the text in the font at the context's present
    // scale and turn, with its extent; null while text goes the toolkit's way.
    const LayoutEntry* prv_Layout(const wxFont& font, const wxString& text) const {
        if (_cr == nullptr || !_textThroughLayouts) return nullptr;
        cairo_matrix_t m;
        cairo_get_matrix(_cr, &m);
        const Turn turn{m.xx, m.yx, m.xy, m.yy};
        const int fontId = prv_FontId(font);
        LayoutKey key{fontId, text, turn};
        auto found = _layouts.find(key);
        if (found != _layouts.end()) return &found->second;
        if (_layouts.size() >= kMaxLayouts) _layouts.clear();
        // Laid out as the graphics context lays out its text: a context for
        // this scale and turn, the font's description, its underline and
        // strike-through.
        auto context = _pangoContexts.find(turn);
        if (context == _pangoContexts.end()) {
            context = _pangoContexts.emplace(turn, GObjectRef<PangoContext>(pango_cairo_create_context(_cr))).first;
        }
        LayoutEntry entry{GObjectRef<PangoLayout>(pango_layout_new(context->second.get())), {0, 0, 0, 0}};
        PangoLayout* layout = entry.layout.get();
        pango_layout_set_font_description(layout, font.GetNativeFontInfo()->description);
        const wxScopedCharBuffer utf8 = text.utf8_str();
        pango_layout_set_text(layout, utf8.data(), int(utf8.length()));
        font.GTKSetPangoAttrs(layout);
        // The extent as the toolkit gives it: the layout's size in whole pixels,
        // the descent below the first line's baseline.
        int w = 0, h = 0;
        pango_layout_get_pixel_size(layout, &w, &h);
        entry.size[0] = w;
        entry.size[1] = h;
        entry.size[2] = h - PANGO_PIXELS(pango_layout_get_baseline(layout));
        // The first text of each font is measured the toolkit's way too: should
        // this toolkit lay text out otherwise (a desktop whose fonts are scaled
        // has it scale them here), the document's text goes the toolkit's way.
        if (_checkedFonts.insert(fontId).second) {
            wxCoord size[4] = {0, 0, 0, 0};
            prv_ToolkitExtent(font, text, size);
            if (!std::equal(size, size + 4, entry.size)) {
                _textThroughLayouts = false;
                return nullptr;
            }
        }
        return &_layouts.emplace(std::move(key), std::move(entry)).first->second;
    }

    // One number for each font description: fonts made afresh for every page
    // share the layouts of the same font on earlier pages.
    int prv_FontId(const wxFont& font) const {
        auto known = _fontIds.find(font.GetRefData());
        if (known != _fontIds.end()) return known->second.second;
        const wxString description = font.GetNativeFontInfoDesc() + (font.GetUnderlined() ? "|u" : "") +
                                     (font.GetStrikethrough() ? "|s" : "");
        const int id = _descriptionIds.emplace(description, int(_descriptionIds.size())).first->second;
        // The font is kept, so that its data is not given to another font while its number is kept.
        _fontIds.emplace(font.GetRefData(), std::make_pair(font, id));
        return id;
    }

    // The toolkit's own measure, kept per font, text and scale.
    void prv_ToolkitExtent(const wxFont& font, const wxString& text, wxCoord* size) const {
        double sx = 1.0, sy = 1.0;
        GetUserScale(&sx, &sy);
        const TextKey key{prv_FontId(font), text, sx, sy};
        auto found = _extents.find(key);
        if (found == _extents.end()) {
            Extent e{{0, 0, 0, 0}};
            wxGCDCImpl::DoGetTextExtent(text, &e.size[0], &e.size[1], &e.size[2], &e.size[3], &font);
            found = _extents.emplace(key, e).first;
        }
        std::copy(found->second.size, found->second.size + 4, size);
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
    using TextKey = std::tuple<int, wxString, double, double>;
    struct Extent {
        wxCoord size[4];  // width, height, descent, external leading
    };
    mutable std::map<TextKey, Extent> _extents;

    // Beyond this many layouts the document starts its collection afresh: a
    // dot sheet's rows are mostly its own, and would otherwise all be kept.
    static constexpr size_t kMaxLayouts = 4096;
    mutable std::map<LayoutKey, LayoutEntry> _layouts;
    mutable std::map<Turn, GObjectRef<PangoContext>> _pangoContexts;
    mutable std::map<const void*, std::pair<wxFont, int>> _fontIds;
    mutable std::map<wxString, int> _descriptionIds;
    mutable std::set<int> _checkedFonts;
    mutable bool _textThroughLayouts = true;
};

}  // namespace

PdfDC::PdfDC(const wxPrintData& printData) : wxDC(new PdfDCImpl(this, printData)) {}

PdfDC::~PdfDC() = default;

const wxString& PdfDC::GetFileName() const { return static_cast<const PdfDCImpl*>(GetImpl())->GetTarget(); }

wxString PdfDC::GetError() const { return static_cast<const PdfDCImpl*>(GetImpl())->GetError(); }

bool PdfDC::KeepsTextLayouts() const { return static_cast<const PdfDCImpl*>(GetImpl())->KeepsTextLayouts(); }

void PdfDC::Discard() { static_cast<PdfDCImpl*>(GetImpl())->Discard(); }
