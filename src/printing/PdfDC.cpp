#include "printing/PdfDC.h"

#include "archive/SafeFileWriter.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>
#include <wx/dcgraph.h>
#include <wx/filename.h>
#include <wx/fontutil.h>
#include <wx/graphics.h>
#include <wx/hashmap.h>
#include <wx/paper.h>
#include <wx/intl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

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
    // Every label of a page is looked up while it is measured and drawn: by hash, not by comparing texts.
    struct LayoutKeyHash {
        size_t operator()(const LayoutKey& key) const {
            size_t h = std::hash<int>()(std::get<0>(key)) ^ (wxStringHash()(std::get<1>(key)) * 31);
            for (const double d : std::get<2>(key)) h = h * 1000003u ^ std::hash<double>()(d);
            return h;
        }
    };
    // A one-line layout's glyphs as Pango places them from the layout's
    // corner, with the text each cluster of glyphs stands for.
    struct GlyphRun {
        std::shared_ptr<cairo_scaled_font_t> font;
        // Each glyph from its Pango run's start (x, y), and that start from the layout's corner.
        std::vector<cairo_glyph_t> glyphs;
        std::vector<std::pair<double, double>> starts;
        std::string utf8;
        std::vector<cairo_text_cluster_t> clusters;
    };
    struct LayoutEntry {
        GObjectRef<PangoLayout> layout;
        wxCoord size[4];  // width, height, descent, external leading
        PangoRectangle ink;  // the ink and the logical box together, in Pango units
        PangoRectangle inkOnly;  // the ink alone
        std::shared_ptr<const GlyphRun> run;  // null where Pango must draw the layout itself
    };
    // A picture as the document holds it.
    struct Picture {
        wxBitmap bitmap;
        wxGraphicsBitmap image;
        int glyph = -1;  // its letter in the marker font, or none
        int pixelsWide = 0;
        double red = 0, green = 0, blue = 0;
    };

public:
    PdfDCImpl(wxDC* owner, const wxPrintData& data) : wxGCDCImpl(owner), _target(data.GetFilename()) {
        _millimetres = PaperMillimetres(data);
        _widthPt = _millimetres.x * 72.0 / 25.4;
        _heightPt = _millimetres.y * 72.0 / 25.4;
        // A file linked in from elsewhere is written there, and stays linked; the pages
        // go to a temporary file of our own beside it until the document is whole.
        wxString error;
        _partial = cdz::files::BeginReplacing(_target, error);
        if (_partial == nullptr) {
            prv_Fail(error);
            return;
        }
        _surface = cairo_pdf_surface_create(_partial->GetPath().c_str(), _widthPt, _heightPt);
        if (cairo_surface_status(_surface) != CAIRO_STATUS_SUCCESS) {
            prv_Fail(cairo_status_to_string(cairo_surface_status(_surface)));
            return;
        }
        cairo_pdf_surface_set_metadata(_surface, CAIRO_PDF_METADATA_CREATOR, "Cadenzia");
        prv_NewContext();
    }

    // Draws into a recording that a document places on its pages (SharedDrawing),
    // in the document's own units: no paper, no file, no page scale. Its strokes are
    // measured with a pen of reachTolerance half widths (see prv_StrokeKept).
    // Its text takes the document's font options, so that a font the pages use too is
    // one face, and one subset in the document, where the recording's own options made
    // it another.
    PdfDCImpl(wxDC* owner, cairo_surface_t* recording, cairo_surface_t* document, double widthPt, double heightPt,
              double reachTolerance)
        : wxGCDCImpl(owner),
          _widthPt(widthPt),
          _heightPt(heightPt),
          _recording(true),
          _reachTolerance(reachTolerance) {
        _surface = cairo_surface_reference(recording);
        _fontOptions.reset(cairo_font_options_create());
        cairo_surface_get_font_options(document, _fontOptions.get());
        // Metrics as the recording has them: the face is the same, the text where it was.
        cairo_font_options_t* own = cairo_font_options_create();
        cairo_surface_get_font_options(recording, own);
        cairo_font_options_set_hint_metrics(_fontOptions.get(), cairo_font_options_get_hint_metrics(own));
        cairo_font_options_destroy(own);
        prv_NewContext();
    }

    ~PdfDCImpl() override {
        if (_recording) {
            prv_FlushKept();
            if (wxGraphicsContext* gc = GetGraphicsContext()) gc->Flush();
            prv_Release();
            return;
        }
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
    // Every page starts as white paper. Painted first, it also spares cairo
    // the work of joining up, shape by shape, the parts of the page drawn in
    // vector form: the whole page is, from the start.
    void StartPage() override {
        if (_cr == nullptr) return;
        cairo_save(_cr);
        cairo_reset_clip(_cr);
        cairo_identity_matrix(_cr);
        cairo_set_source_rgb(_cr, 1, 1, 1);
        cairo_paint(_cr);
        cairo_restore(_cr);
    }
    void EndPage() override {
        if (_cr == nullptr) return;
        prv_FlushKept();
        if (wxGraphicsContext* gc = GetGraphicsContext()) gc->Flush();
        cairo_show_page(_cr);
        // A fresh context per page, so no clipping, transformation or state runs on.
        prv_NewContext();
    }
    void EndDoc() override {
        if (_ended) return;
        _ended = true;
        if (_surface == nullptr) return;
        prv_FlushKept();
        if (wxGraphicsContext* gc = GetGraphicsContext()) gc->Flush();
        cairo_surface_finish(_surface);
        const cairo_status_t status = cairo_surface_status(_surface);
        prv_Release();
        wxString error;
        if (status != CAIRO_STATUS_SUCCESS) {
            prv_Fail(cairo_status_to_string(status));
        } else if (!_partial->Commit(error)) {
            prv_Fail(wxString(_("The PDF file could not be written.")) + " " + error);
        }
        _partial.reset();
    }

    // The pages written so far go; a file already at the target stays as it was.
    void Discard() {
        _ended = true;
        prv_Release();
        _partial.reset();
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
        const Picture& kept = prv_Picture(*gc, bitmap, useMask);
        const wxGraphicsBitmap& picture = kept.image;
        auto* surface = static_cast<cairo_surface_t*>(picture.GetNativeBitmap());
        if (surface != nullptr && bitmap.GetWidth() > 0 && bitmap.GetHeight() > 0 && _cr != nullptr) {
            cairo_matrix_t m;
            cairo_get_matrix(_cr, &m);
            if (prv_KeepMarker(kept, x, y, w, h, bitmap.GetWidth(), bitmap.GetHeight(), m)) {
                CalcBoundingBox(x, y);
                CalcBoundingBox(x + w, y + h);
                return;
            }
            prv_FlushKeptUnder(prv_PageBox(x, y, w, h));
            // Painted as it stands, without the clip to its own bounds that
            // filling its rectangle would write around every picture.
            cairo_save(_cr);
            cairo_translate(_cr, x, y);
            cairo_scale(_cr, double(w) / bitmap.GetWidth(), double(h) / bitmap.GetHeight());
            cairo_set_source_surface(_cr, surface, 0, 0);
            cairo_paint(_cr);
            cairo_restore(_cr);
        } else {
            prv_FlushKept();
            gc->DrawBitmap(picture, x, y, w, h);
        }
        CalcBoundingBox(x, y);
        CalcBoundingBox(x + w, y + h);
    }

    // The transformation the DC builds for that origin and user scale (as
    // wxGCDCImpl::ComputeScaleAndOrigin does: a move, then a scale, after the
    // DC's original one, itself after the transformation the cairo context had
    // when the graphics context took it), found without rebuilding it; the
    // toolkit's way where the DC has a logical origin or transformation of its own.
    void DrawPictureAt(const wxBitmap& bitmap, const wxPoint& device, double share) {
        wxGraphicsContext* gc = GetGraphicsContext();
        if (gc != nullptr && _cr != nullptr && bitmap.IsOk() && bitmap.GetDepth() != 1 && bitmap.GetWidth() > 0 &&
            bitmap.GetHeight() > 0 && m_logicalOriginX == 0 && m_logicalOriginY == 0 && m_signX == 1 &&
            m_signY == 1 && m_matrixExtTransform.IsIdentity() && !m_matrixOriginal.IsNull()) {
            cairo_matrix_t placed;
            cairo_matrix_init_identity(&placed);
            cairo_matrix_translate(&placed, device.x, device.y);
            cairo_matrix_scale(&placed, m_logicalScaleX * (m_userScaleX * share),
                               m_logicalScaleY * (m_userScaleY * share));
            cairo_matrix_t original;
            cairo_matrix_multiply(&original, static_cast<const cairo_matrix_t*>(m_matrixOriginal.GetNativeMatrix()),
                                  &_contextMatrix);
            cairo_matrix_t m;
            cairo_matrix_multiply(&m, &placed, &original);
            const Picture& kept = prv_Picture(*gc, bitmap, true);
            if (prv_KeepMarker(kept, 0, 0, bitmap.GetScaledWidth(), bitmap.GetScaledHeight(), bitmap.GetWidth(),
                               bitmap.GetHeight(), m)) {
                return;
            }
        }
        wxDC* dc = GetOwner();
        double sx = 1.0, sy = 1.0;
        dc->GetUserScale(&sx, &sy);
        const wxPoint origin = dc->GetDeviceOrigin();
        dc->SetDeviceOrigin(device.x, device.y);
        dc->SetUserScale(sx * share, sy * share);
        dc->DrawBitmap(bitmap, 0, 0, true);
        dc->SetUserScale(sx, sy);
        dc->SetDeviceOrigin(origin.x, origin.y);
    }

    // Lines are drawn on the page's own measure (points) with the scale folded
    // into their coordinates and width: stroked under a scaled matrix, each
    // line would be written between a save, a matrix and a restore. Lines that
    // follow one another in the same solid pen go into one path, stroked when
    // anything else is drawn, the clip changes or the page ends.
    void DoDrawLine(wxCoord x1, wxCoord y1, wxCoord x2, wxCoord y2) override {
        const wxPoint points[2] = {wxPoint(x1, y1), wxPoint(x2, y2)};
        if (!prv_KeepLines(2, points, 0, 0)) {
            prv_FlushKept();
            wxGCDCImpl::DoDrawLine(x1, y1, x2, y2);
        }
    }
    void DoDrawLines(int n, const wxPoint points[], wxCoord xoffset, wxCoord yoffset) override {
        if (!prv_KeepLines(n, points, xoffset, yoffset)) {
            prv_FlushKept();
            wxGCDCImpl::DoDrawLines(n, points, xoffset, yoffset);
        }
    }

    // Everything else is drawn after the lines kept so far, as it was asked for.
    void Clear() override {
        prv_FlushKept();
        wxGCDCImpl::Clear();
    }
    bool DoFloodFill(wxCoord x, wxCoord y, const wxColour& col, wxFloodFillStyle style) override {
        prv_FlushKept();
        return wxGCDCImpl::DoFloodFill(x, y, col, style);
    }
    void DoGradientFillLinear(const wxRect& rect, const wxColour& from, const wxColour& to,
                              wxDirection direction) override {
        prv_FlushKept();
        wxGCDCImpl::DoGradientFillLinear(rect, from, to, direction);
    }
    void DoGradientFillConcentric(const wxRect& rect, const wxColour& from, const wxColour& to,
                                  const wxPoint& centre) override {
        prv_FlushKept();
        wxGCDCImpl::DoGradientFillConcentric(rect, from, to, centre);
    }
    void DoDrawPoint(wxCoord x, wxCoord y) override {
        prv_FlushKept();
        wxGCDCImpl::DoDrawPoint(x, y);
    }
#if wxUSE_SPLINES
    void DoDrawSpline(const wxPointList* points) override {
        prv_FlushKept();
        wxGCDCImpl::DoDrawSpline(points);
    }
#endif
    void DoDrawArc(wxCoord x1, wxCoord y1, wxCoord x2, wxCoord y2, wxCoord xc, wxCoord yc) override {
        prv_FlushKept();
        wxGCDCImpl::DoDrawArc(x1, y1, x2, y2, xc, yc);
    }
    void DoDrawCheckMark(wxCoord x, wxCoord y, wxCoord width, wxCoord height) override {
        prv_FlushKept();
        wxGCDCImpl::DoDrawCheckMark(x, y, width, height);
    }
    void DoDrawEllipticArc(wxCoord x, wxCoord y, wxCoord w, wxCoord h, double sa, double ea) override {
        prv_FlushKept();
        wxGCDCImpl::DoDrawEllipticArc(x, y, w, h, sa, ea);
    }
    void DoDrawRectangle(wxCoord x, wxCoord y, wxCoord width, wxCoord height) override {
        prv_FlushKept();
        wxGCDCImpl::DoDrawRectangle(x, y, width, height);
    }
    void DoDrawRoundedRectangle(wxCoord x, wxCoord y, wxCoord width, wxCoord height, double radius) override {
        prv_FlushKept();
        wxGCDCImpl::DoDrawRoundedRectangle(x, y, width, height, radius);
    }
    void DoDrawEllipse(wxCoord x, wxCoord y, wxCoord width, wxCoord height) override {
        prv_FlushKept();
        wxGCDCImpl::DoDrawEllipse(x, y, width, height);
    }
    void DoCrossHair(wxCoord x, wxCoord y) override {
        prv_FlushKept();
        wxGCDCImpl::DoCrossHair(x, y);
    }
    void DoDrawIcon(const wxIcon& icon, wxCoord x, wxCoord y) override {
        prv_FlushKept();
        wxGCDCImpl::DoDrawIcon(icon, x, y);
    }
    bool DoBlit(wxCoord xdest, wxCoord ydest, wxCoord width, wxCoord height, wxDC* source, wxCoord xsrc,
                wxCoord ysrc, wxRasterOperationMode rop, bool useMask, wxCoord xsrcMask, wxCoord ysrcMask) override {
        prv_FlushKept();
        return wxGCDCImpl::DoBlit(xdest, ydest, width, height, source, xsrc, ysrc, rop, useMask, xsrcMask, ysrcMask);
    }
    bool DoStretchBlit(wxCoord xdest, wxCoord ydest, wxCoord dstWidth, wxCoord dstHeight, wxDC* source,
                       wxCoord xsrc, wxCoord ysrc, wxCoord srcWidth, wxCoord srcHeight, wxRasterOperationMode rop,
                       bool useMask, wxCoord xsrcMask, wxCoord ysrcMask) override {
        prv_FlushKept();
        return wxGCDCImpl::DoStretchBlit(xdest, ydest, dstWidth, dstHeight, source, xsrc, ysrc, srcWidth, srcHeight,
                                         rop, useMask, xsrcMask, ysrcMask);
    }
    void DoDrawPolygon(int n, const wxPoint points[], wxCoord xoffset, wxCoord yoffset,
                       wxPolygonFillMode fillStyle) override {
        prv_FlushKept();
        wxGCDCImpl::DoDrawPolygon(n, points, xoffset, yoffset, fillStyle);
    }
    void DoDrawPolyPolygon(int n, const int count[], const wxPoint points[], wxCoord xoffset, wxCoord yoffset,
                           wxPolygonFillMode fillStyle) override {
        prv_FlushKept();
        wxGCDCImpl::DoDrawPolyPolygon(n, count, points, xoffset, yoffset, fillStyle);
    }
    // Kept lines are stroked inside the clip they were drawn in.
    void DoSetDeviceClippingRegion(const wxRegion& region) override {
        prv_FlushKept();
        wxGCDCImpl::DoSetDeviceClippingRegion(region);
        _clipKnown = false;
    }
    void DoSetClippingRegion(wxCoord x, wxCoord y, wxCoord width, wxCoord height) override {
        prv_FlushKept();
        wxGCDCImpl::DoSetClippingRegion(x, y, width, height);
        _clipKnown = false;
    }
    void DestroyClippingRegion() override {
        prv_FlushKept();
        wxGCDCImpl::DestroyClippingRegion();
        _clipKnown = false;
    }
    void Flush() override {
        prv_FlushKept();
        wxGCDCImpl::Flush();
    }

    // Text goes through Pango as the graphics context's own drawing and
    // measuring do, but each text is laid out once per document, font and scale
    // and both measured and drawn from that layout: the same labels, counts and
    // headings recur on every page, and laying text out is most of the cost of
    // writing it. Multi-line text, an opaque background or a raster operation
    // go the toolkit's way.
    void DoDrawText(const wxString& text, wxCoord x, wxCoord y) override {
        if (!prv_ShowText(text, x, y, 0.0)) {
            prv_FlushKept();
            wxGCDCImpl::DoDrawText(text, x, y);
        }
    }
    void DoDrawRotatedText(const wxString& text, wxCoord x, wxCoord y, double angle) override {
        if (!prv_ShowText(text, x, y, angle)) {
            prv_FlushKept();
            wxGCDCImpl::DoDrawRotatedText(text, x, y, angle);
        }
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

    // Drawn once into a recording kept for the document, then placed from it on
    // every page that asks for the same key: the PDF holds the drawing once, as
    // a form that each page refers to, where drawing it afresh would write,
    // measure and compress all its lines and text again on every page.
    void DrawShared(const wxString& key, const std::function<void(wxDC&)>& draw);

    const wxString& GetTarget() const { return _target; }
    bool KeepsTextLayouts() const { return _textThroughLayouts; }
    const wxString& GetError() const { return _error; }

private:
    // A box on the page, in points.
    struct PageBox {
        double left = HUGE_VAL, top = HUGE_VAL, right = -HUGE_VAL, bottom = -HUGE_VAL;
        void Add(double x, double y) {
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
        void Grow(double by) {
            left -= by;
            top -= by;
            right += by;
            bottom += by;
        }
        bool Meets(const PageBox& o) const {
            return left <= o.right && o.left <= right && top <= o.bottom && o.top <= bottom;
        }
    };
    // Lines are stroked with this mitre limit (cairo's own), so their boxes hold the joins.
    static constexpr double kMitreLimit = 10.0;
    // What the present clip lets show, in user units.
    cairo_rectangle_t prv_ClipBounds() const;
    static cairo_rectangle_t prv_Meet(const cairo_rectangle_t& a, const cairo_rectangle_t& b);
    // A shared drawing's strokes are measured with this tolerance, in half widths of the
    // line, where its bounds are found: from 0.3 to 0.5 the pen has eight corners (see
    // prv_StrokeKept).
    static constexpr double kReachTolerance = 0.45;
    // ... and with this one in the recording the pages place, which is cut to those bounds:
    // a pen of four corners, whose shorter reach the cut makes up for.
    static constexpr double kPlacedTolerance = 1.5;
    // How far past a shape its shading may touch the page, in points: two
    // pixels of a page shown at 36 to the inch.
    static constexpr double kShadeMargin = 4.0;

    // The stroke of a line in page points.
    struct LineStyle {
        double red = 0, green = 0, blue = 0;
        double width = 0;
        cairo_line_cap_t cap = CAIRO_LINE_CAP_ROUND;
        cairo_line_join_t join = CAIRO_LINE_JOIN_ROUND;
        bool operator==(const LineStyle& o) const {
            return red == o.red && green == o.green && blue == o.blue && width == o.width && cap == o.cap &&
                   join == o.join;
        }
    };

    // Lines drawn but not yet stroked, in page points.
    struct PagePoint {
        double x, y;
    };
    // Polylines of one pen, in the order they were drawn: each one's first point and length.
    struct LineRun {
        LineStyle style;
        std::vector<size_t> starts;
        std::vector<size_t> counts;
        std::vector<PagePoint> points;
    };
    // Markers drawn but not yet shown: the top left corner on the page, in points.
    struct KeptMarker {
        int glyph;
        double red, green, blue;
        double scale;  // points to the picture's width
        double x, y;
        bool SameLook(const KeptMarker& o) const {
            return red == o.red && green == o.green && blue == o.blue && scale == o.scale;
        }
    };
    // Texts laid out but not yet shown, with the matrix they were drawn under.
    struct KeptText {
        GObjectRef<PangoLayout> layout;
        cairo_matrix_t matrix;
        double x, y;
        double rgba[4];
        std::shared_ptr<const GlyphRun> run;
        bool SameRun(const KeptText& o) const {
            return run != nullptr && o.run != nullptr && run->font == o.run->font &&
                   std::memcmp(&matrix, &o.matrix, sizeof matrix) == 0 &&
                   std::equal(rgba, rgba + 4, o.rgba);
        }
    };
    // What is kept goes to the page in tiers, one after another; each tier in its layers.
    struct Tier {
        std::vector<KeptMarker> markers;
        std::vector<KeptText> texts;
        std::vector<LineRun> lines;
    };
    static constexpr int kMarkersLayer = 0, kTextsLayer = 1, kLinesLayer = 2, kLayers = 3;

    // Keeps a polyline for the present path when the pen and the scale allow
    // it (a solid opaque pen of some width, a plain copy, a scale alike in both
    // directions and no turn); false when the toolkit must draw it.
    bool prv_KeepLines(int n, const wxPoint points[], wxCoord xoffset, wxCoord yoffset) {
        wxGraphicsContext* gc = GetGraphicsContext();
        if (_cr == nullptr || gc == nullptr || n < 2 || GetLogicalFunction() != wxCOPY || gc->ShouldOffset()) {
            return false;
        }
        const wxPen& pen = GetPen();
        if (!pen.IsOk() || pen.GetStyle() == wxPENSTYLE_TRANSPARENT) {
            // Nothing is stroked, as the toolkit would stroke nothing.
            for (int i = 0; i < n; ++i) CalcBoundingBox(points[i].x + xoffset, points[i].y + yoffset);
            return true;
        }
        const wxColour colour = pen.GetColour();
        if (pen.GetStyle() != wxPENSTYLE_SOLID || pen.GetWidth() <= 0 || !colour.IsOk() || colour.Alpha() != 255) {
            return false;
        }
        cairo_matrix_t m;
        cairo_get_matrix(_cr, &m);
        if (m.xy != 0.0 || m.yx != 0.0 || std::fabs(m.xx) != std::fabs(m.yy) || m.xx == 0.0) return false;
        LineStyle style;
        style.red = colour.Red() / 255.0;
        style.green = colour.Green() / 255.0;
        style.blue = colour.Blue() / 255.0;
        style.width = pen.GetWidth() * std::fabs(m.xx);
        switch (pen.GetCap()) {
            case wxCAP_ROUND: style.cap = CAIRO_LINE_CAP_ROUND; break;
            case wxCAP_PROJECTING: style.cap = CAIRO_LINE_CAP_SQUARE; break;
            default: style.cap = CAIRO_LINE_CAP_BUTT; break;
        }
        switch (pen.GetJoin()) {
            case wxJOIN_ROUND: style.join = CAIRO_LINE_JOIN_ROUND; break;
            case wxJOIN_BEVEL: style.join = CAIRO_LINE_JOIN_BEVEL; break;
            default: style.join = CAIRO_LINE_JOIN_MITER; break;
        }
        PageBox box;
        for (int i = 0; i < n; ++i) {
            const double x = points[i].x + xoffset, y = points[i].y + yoffset;
            box.Add(m.xx * x + m.x0, m.yy * y + m.y0);
            CalcBoundingBox(points[i].x + xoffset, points[i].y + yoffset);
        }
        // Caps reach half the width beyond the ends, mitred joins up to the
        // mitre limit; and the edges' shading a little further.
        box.Grow(style.width / 2 * (n > 2 ? kMitreLimit : 1.0) + kShadeMargin);
        if (prv_Hidden(box)) return true;
        Tier& tier = prv_KeepIn(box, kLinesLayer);
        if (tier.lines.empty() || !(tier.lines.back().style == style)) {
            tier.lines.emplace_back();
            tier.lines.back().style = style;
        }
        LineRun& run = tier.lines.back();
        run.starts.push_back(run.points.size());
        run.counts.push_back(size_t(n));
        for (int i = 0; i < n; ++i) {
            const double x = points[i].x + xoffset, y = points[i].y + yoffset;
            run.points.push_back(PagePoint{m.xx * x + m.x0, m.yy * y + m.y0});
        }
        return true;
    }

    // Strokes a run of lines of one pen as one path, on the page's own measure; on a
    // page, the lines of two points go out as letters of the line font instead.
    void prv_StrokeKept(const LineRun& run) {
        if (run.counts.empty() || _cr == nullptr) return;
        const LineStyle& style = run.style;
        const std::vector<bool> shown = prv_ShowLineLetters(run);
        cairo_save(_cr);
        cairo_identity_matrix(_cr);
        cairo_new_path(_cr);
        bool stroked = false;
        for (size_t i = 0; i < run.counts.size(); ++i) {
            if (!shown.empty() && shown[i]) continue;
            stroked = true;
            const PagePoint* p = &run.points[run.starts[i]];
            cairo_move_to(_cr, p[0].x, p[0].y);
            // A line from a point to itself under round caps is a dot: written as the
            // point closed on itself, it takes the document two numbers instead of four.
            if (run.counts[i] == 2 && style.cap == CAIRO_LINE_CAP_ROUND && p[0].x == p[1].x && p[0].y == p[1].y) {
                cairo_close_path(_cr);
                continue;
            }
            for (size_t k = 1; k < run.counts[i]; ++k) cairo_line_to(_cr, p[k].x, p[k].y);
        }
        if (stroked) {
            cairo_set_source_rgb(_cr, style.red, style.green, style.blue);
            cairo_set_line_width(_cr, style.width);
            cairo_set_line_cap(_cr, style.cap);
            cairo_set_line_join(_cr, style.join);
            cairo_set_dash(_cr, nullptr, 0, 0);
            cairo_set_miter_limit(_cr, kMitreLimit);
            // Cairo finds the reach of every stroke, and of a shared drawing's strokes again on
            // every page that places it, by stroking it with a pen of as many corners as the
            // tolerance asks for. Eight corners hold the pen's extremes in x and y and so give
            // the reach of round caps and joins exactly, in the drawing's own units where its
            // bounds are found; the pages' check takes fewer. The path written is the same.
            if (_recording) cairo_set_tolerance(_cr, style.width / 2 * _reachTolerance);
            cairo_stroke(_cr);
        }
        cairo_restore(_cr);
    }

    // A page's lines of two points (a performer's leader, a tick) are letters of the
    // line font: the font holds each shape of line once, and the page places each line
    // by two numbers in one text, or by a whole number beside the one before, where a
    // path costs it four numbers a line. A letter is the line's outline filled, as the
    // pen would stroke it. Which kept lines went out so; none where all are stroked.
    std::vector<bool> prv_ShowLineLetters(const LineRun& run) {
        std::vector<bool> shown;
        if (_recording || !prv_LineFont()) return shown;
        const LineStyle& style = run.style;
        const double r = style.width / 2;
        std::vector<cairo_glyph_t> glyphs;
        for (size_t i = 0; i < run.counts.size(); ++i) {
            if (run.counts[i] != 2) continue;
            const PagePoint& from = run.points[run.starts[i]];
            const PagePoint& to = run.points[run.starts[i] + 1];
            const LineShape shape{to.x - from.x, to.y - from.y, r, style.cap};
            // A dot stays a point closed on itself, as short; a line that reaches beyond
            // what the font tells cairo of its letters' reach stays a path.
            const double reach = std::hypot(shape.dx, shape.dy) + r * M_SQRT2;
            if ((shape.dx == 0.0 && shape.dy == 0.0) || reach >= kLineFontReach * kLineFontSize) continue;
            auto* shapes = static_cast<LineShapes*>(cairo_font_face_get_user_data(_lineFont, &kLineShapesKey));
            auto known = _lineLetters.find(shape);
            if (known == _lineLetters.end()) {
                known = _lineLetters.emplace(shape, int(shapes->size())).first;
                shapes->push_back(shape);
            }
            if (shown.empty()) shown.resize(run.counts.size(), false);
            shown[i] = true;
            glyphs.push_back(cairo_glyph_t{static_cast<unsigned long>(known->second), from.x, from.y});
        }
        if (glyphs.empty()) return shown;
        cairo_save(_cr);
        cairo_identity_matrix(_cr);
        cairo_set_font_face(_cr, _lineFont);
        cairo_matrix_t size;
        cairo_matrix_init_scale(&size, kLineFontSize, kLineFontSize);
        cairo_set_font_matrix(_cr, &size);
        cairo_set_source_rgb(_cr, style.red, style.green, style.blue);
        // One cluster without text, as for the markers: lines are no text to copy.
        const cairo_text_cluster_t cluster{0, int(glyphs.size())};
        cairo_show_text_glyphs(_cr, "", 0, glyphs.data(), int(glyphs.size()), &cluster, 1,
                               cairo_text_cluster_flags_t(0));
        cairo_restore(_cr);
        return shown;
    }
    // The document's line font, made when first needed; false if cairo cannot make it.
    bool prv_LineFont() {
        if (_lineFont != nullptr) return true;
        cairo_font_face_t* face = cairo_user_font_face_create();
        cairo_user_font_face_set_init_func(face, &PdfDCImpl::prv_LineFontSize);
        cairo_user_font_face_set_render_glyph_func(face, &PdfDCImpl::prv_DrawLineLetter);
        auto* shapes = new LineShapes;
        if (cairo_font_face_set_user_data(face, &kLineShapesKey, shapes,
                                          [](void* p) { delete static_cast<LineShapes*>(p); }) !=
            CAIRO_STATUS_SUCCESS) {
            delete shapes;
            cairo_font_face_destroy(face);
            return false;
        }
        _lineFont = face;
        return true;
    }
    // Every letter reaches at most kLineFontReach from where it is placed: cairo takes the
    // font's size for that reach where it first checks a text against the clip.
    static cairo_status_t prv_LineFontSize(cairo_scaled_font_t*, cairo_t*, cairo_font_extents_t* extents) {
        *extents = cairo_font_extents_t{0.0, kLineFontReach, kLineFontReach, kLineFontReach, 0.0};
        return CAIRO_STATUS_SUCCESS;
    }
    // The outline the pen strokes along the letter's line, in the font's units, filled.
    static cairo_status_t prv_DrawLineLetter(cairo_scaled_font_t* font, unsigned long glyph, cairo_t* cr,
                                             cairo_text_extents_t* extents) {
        const auto* shapes = static_cast<const LineShapes*>(
            cairo_font_face_get_user_data(cairo_scaled_font_get_font_face(font), &kLineShapesKey));
        if (shapes == nullptr || glyph >= shapes->size()) return CAIRO_STATUS_SUCCESS;
        const LineShape& shape = (*shapes)[glyph];
        const double dx = shape.dx / kLineFontSize, dy = shape.dy / kLineFontSize;
        const double r = shape.halfWidth / kLineFontSize;
        const double length = std::hypot(dx, dy);
        // Along the line and across it, as one unit each (a letter has length).
        const double ux = dx / length, uy = dy / length;
        const double angle = std::atan2(uy, ux);
        cairo_new_path(cr);
        if (shape.cap == CAIRO_LINE_CAP_ROUND) {
            cairo_arc(cr, dx, dy, r, angle - M_PI / 2, angle + M_PI / 2);
            cairo_arc(cr, 0, 0, r, angle + M_PI / 2, angle + 3 * M_PI / 2);
        } else {
            const double out = shape.cap == CAIRO_LINE_CAP_SQUARE ? r : 0.0;
            const double ax = -ux * out, ay = -uy * out, bx = dx + ux * out, by = dy + uy * out;
            cairo_move_to(cr, ax - uy * r, ay + ux * r);
            cairo_line_to(cr, bx - uy * r, by + ux * r);
            cairo_line_to(cr, bx + uy * r, by - ux * r);
            cairo_line_to(cr, ax + uy * r, ay - ux * r);
        }
        cairo_close_path(cr);
        cairo_fill(cr);
        const double reach = r * M_SQRT2;
        *extents = cairo_text_extents_t{std::min(0.0, dx) - reach, std::min(0.0, dy) - reach,
                                        std::fabs(dx) + 2 * reach, std::fabs(dy) + 2 * reach, 0.0, 0.0};
        return CAIRO_STATUS_SUCCESS;
    }

    // Whether a shape kept with this box would show nowhere: its ink (the box
    // less the shading margin) lies wholly outside the clip. It is left out, as
    // cairo leaves out a drawing the clip hides, and so stays out of the text a
    // reader copies or searches, where a run of texts partly shown would carry it.
    bool prv_Hidden(PageBox box) {
        if (_cr == nullptr) return false;
        if (!_clipKnown) {
            cairo_save(_cr);
            cairo_identity_matrix(_cr);
            cairo_clip_extents(_cr, &_clip.left, &_clip.top, &_clip.right, &_clip.bottom);
            cairo_restore(_cr);
            _clipKnown = true;
        }
        box.Grow(-kShadeMargin);
        return !box.Meets(_clip);
    }
    // The grid cells a box covers, clamped to the grid: a box beyond it shares
    // the edge cells, which can only hold it back more than it need be.
    struct CellSpan {
        int left, top, right, bottom;
    };
    CellSpan prv_Cells(const PageBox& box) {
        if (_grid.empty()) {
            _gridWide = std::max(1, int(std::ceil(_widthPt / kCellPoints)));
            _gridHigh = std::max(1, int(std::ceil(_heightPt / kCellPoints)));
            _grid.resize(size_t(_gridWide) * size_t(_gridHigh));
        }
        const auto cell = [](double v, int cells) {
            const double c = std::floor(v / kCellPoints);
            if (!(c >= 0.0)) return 0;
            return c >= cells - 1 ? cells - 1 : int(c);
        };
        return CellSpan{cell(box.left, _gridWide), cell(box.top, _gridHigh), cell(box.right, _gridWide),
                        cell(box.bottom, _gridHigh)};
    }
    // The first tier a shape of the layer may join where it lies: after every
    // tier that holds a shape of a layer above it there, and not before any
    // tier that holds one of its own or a lower layer there. Shapes apart may
    // then go to the page in either order, as their order does not show;
    // shapes near one another keep the order they were drawn in.
    Tier& prv_KeepIn(const PageBox& box, int layer) {
        const CellSpan span = prv_Cells(box);
        int tier = 0;
        for (int cy = span.top; cy <= span.bottom; ++cy) {
            for (int cx = span.left; cx <= span.right; ++cx) {
                const GridCell& cell = _grid[size_t(cy) * size_t(_gridWide) + size_t(cx)];
                if (cell.generation != _gridGeneration) continue;
                for (const int id : cell.shapes) {
                    const KeptBox& kept = _keptBoxes[size_t(id)];
                    if (kept.tier + 1 > tier && kept.box.Meets(box)) {
                        tier = std::max(tier, kept.tier + (kept.layer > layer ? 1 : 0));
                    }
                }
            }
        }
        const int id = int(_keptBoxes.size());
        _keptBoxes.push_back(KeptBox{box, layer, tier});
        for (int cy = span.top; cy <= span.bottom; ++cy) {
            for (int cx = span.left; cx <= span.right; ++cx) {
                GridCell& cell = _grid[size_t(cy) * size_t(_gridWide) + size_t(cx)];
                if (cell.generation != _gridGeneration) {
                    cell.generation = _gridGeneration;
                    cell.shapes.clear();
                }
                cell.shapes.push_back(id);
            }
        }
        if (_tiers.size() <= size_t(tier)) _tiers.resize(size_t(tier) + 1);
        _tiersKept = std::max(_tiersKept, size_t(tier) + 1);
        return _tiers[size_t(tier)];
    }
    // Draws what was kept first when something is to be drawn where any of it
    // lies; elsewhere the order of drawing does not show, and it stays kept
    // for one text or path with what is still to come.
    void prv_FlushKeptUnder(const PageBox& box) {
        if (_tiersKept == 0) return;
        const CellSpan span = prv_Cells(box);
        for (int cy = span.top; cy <= span.bottom; ++cy) {
            for (int cx = span.left; cx <= span.right; ++cx) {
                const GridCell& cell = _grid[size_t(cy) * size_t(_gridWide) + size_t(cx)];
                if (cell.generation != _gridGeneration) continue;
                for (const int id : cell.shapes) {
                    if (_keptBoxes[size_t(id)].box.Meets(box)) {
                        prv_FlushKept();
                        return;
                    }
                }
            }
        }
    }
    // What is kept is drawn tier by tier, each in layers: the markers, then the
    // texts, then the lines, each in the order it was drawn in. A shape joins
    // a tier only where nothing kept in a layer above it lies in that tier or
    // a later one, so the layers cover one another as the shapes did.
    void prv_FlushKept() {
        for (size_t i = 0; i < _tiersKept; ++i) {
            Tier& tier = _tiers[i];
            prv_ShowKeptMarkers(tier.markers);
            prv_ShowKeptTexts(tier.texts);
            for (const LineRun& run : tier.lines) prv_StrokeKept(run);
        }
        prv_ForgetKept();
    }
    void prv_ForgetKept() {
        for (size_t i = 0; i < _tiersKept; ++i) {
            _tiers[i].markers.clear();
            _tiers[i].texts.clear();
            _tiers[i].lines.clear();
        }
        _tiersKept = 0;
        _keptBoxes.clear();
        // A new generation empties every cell at once.
        if (++_gridGeneration == 0) {
            for (GridCell& cell : _grid) cell = GridCell();
            _gridGeneration = 1;
        }
    }

    // A picture of one colour whose pixels are each wholly seen or wholly clear
    // (a performer's marker) is kept as a letter of the document's marker font:
    // the font holds its shape once, and a page places each marker by two
    // numbers in one text, where a picture costs the page a placing of its own.
    // m: the context's transformation the marker is drawn under.
    bool prv_KeepMarker(const Picture& picture, wxCoord x, wxCoord y, int w, int h, int pixelsWide, int pixelsHigh,
                        const cairo_matrix_t& m) {
        if (picture.glyph < 0 || picture.pixelsWide != pixelsWide || GetLogicalFunction() != wxCOPY) return false;
        const double sx = m.xx * w / pixelsWide, sy = m.yy * h / pixelsHigh;
        if (m.xy != 0.0 || m.yx != 0.0 || sx <= 0.0 || sx != sy) return false;
        const PageBox box = prv_PageBox(x, y, w, h, m);
        if (prv_Hidden(box)) return true;
        Tier& tier = prv_KeepIn(box, kMarkersLayer);
        // A letter is one picture wide: the gaps between markers are then a few
        // letters, which a text writes as whole numbers in one line. Markers sit
        // on whole pixels of the page (0.75 points), so a font of 6 points, or
        // that halved or doubled, places each in a few decimals, where a font of
        // the picture's own width would take six; the letter is drawn to that width.
        const double wide = sx * pixelsWide;
        const int halvings = std::clamp(int(std::lround(std::log2(wide / kMarkerFontSize))), -4, 4);
        double size = std::ldexp(kMarkerFontSize, halvings);
        if (wide / size > kMaxLetterWidth || wide / size < 1.0 / kMaxLetterWidth) size = wide;
        tier.markers.push_back(KeptMarker{prv_MarkerLetter(picture.glyph, wide / size), picture.red, picture.green,
                                          picture.blue, size, m.xx * x + m.x0, m.yy * y + m.y0});
        return true;
    }
    // Markers that follow one another in one colour and size go into one text.
    void prv_ShowKeptMarkers(const std::vector<KeptMarker>& markers) {
        if (markers.empty()) return;
        if (_cr != nullptr && _markerFont != nullptr) {
            cairo_save(_cr);
            cairo_identity_matrix(_cr);
            cairo_set_font_face(_cr, _markerFont);
            std::vector<cairo_glyph_t> glyphs;
            for (size_t first = 0; first < markers.size();) {
                const KeptMarker& run = markers[first];
                size_t end = first;
                glyphs.clear();
                for (; end < markers.size() && markers[end].SameLook(run); ++end) {
                    glyphs.push_back(cairo_glyph_t{static_cast<unsigned long>(markers[end].glyph), markers[end].x,
                                                   markers[end].y});
                }
                cairo_matrix_t size;
                cairo_matrix_init_scale(&size, run.scale, run.scale);
                cairo_set_font_matrix(_cr, &size);
                cairo_set_source_rgb(_cr, run.red, run.green, run.blue);
                // One cluster without text: the markers stay out of the text a
                // reader copies or searches.
                const cairo_text_cluster_t cluster{0, int(glyphs.size())};
                cairo_show_text_glyphs(_cr, "", 0, glyphs.data(), int(glyphs.size()), &cluster, 1,
                                       cairo_text_cluster_flags_t(0));
                first = end;
            }
            cairo_restore(_cr);
        }
    }
    // Texts one after another in one text object, each placed by two numbers.
    // Texts that follow one another in one font, colour and scale go to the
    // page as one showing of their glyphs, placed where Pango places them: the
    // document's writer then handles one text where it handled one per label.
    void prv_ShowKeptTexts(const std::vector<KeptText>& texts) {
        if (texts.empty()) return;
        if (_cr != nullptr) {
            for (size_t first = 0; first < texts.size();) {
                const KeptText& text = texts[first];
                cairo_save(_cr);
                cairo_set_matrix(_cr, &text.matrix);
                cairo_set_source_rgba(_cr, text.rgba[0], text.rgba[1], text.rgba[2], text.rgba[3]);
                if (text.run == nullptr) {
                    cairo_move_to(_cr, text.x, text.y);
                    pango_cairo_show_layout(_cr, text.layout.get());
                    cairo_restore(_cr);
                    ++first;
                    continue;
                }
                _runGlyphs.clear();
                _runText.clear();
                _runClusters.clear();
                size_t end = first;
                for (; end < texts.size() && (end == first || texts[end].SameRun(text)); ++end) {
                    const KeptText& part = texts[end];
                    // From where the context puts the point, as Pango starts from it.
                    double x = part.x, y = part.y;
                    cairo_move_to(_cr, x, y);
                    cairo_get_current_point(_cr, &x, &y);
                    const std::vector<cairo_glyph_t>& glyphs = part.run->glyphs;
                    for (size_t i = 0; i < glyphs.size(); ++i) {
                        const double baseX = x + part.run->starts[i].first, baseY = y + part.run->starts[i].second;
                        _runGlyphs.push_back(cairo_glyph_t{glyphs[i].index, baseX + glyphs[i].x,
                                                           glyphs[i].y == 0.0 ? baseY : baseY + glyphs[i].y});
                    }
                    _runText += part.run->utf8;
                    _runClusters.insert(_runClusters.end(), part.run->clusters.begin(), part.run->clusters.end());
                }
                cairo_new_path(_cr);
                cairo_set_scaled_font(_cr, text.run->font.get());
                cairo_show_text_glyphs(_cr, _runText.data(), int(_runText.size()), _runGlyphs.data(),
                                       int(_runGlyphs.size()), _runClusters.data(), int(_runClusters.size()),
                                       cairo_text_cluster_flags_t(0));
                cairo_restore(_cr);
                first = end;
            }
        }
    }

    // The marker font draws each letter from its stencil, one unit to the stencil's width.
    static cairo_status_t prv_DrawMarkerLetter(cairo_scaled_font_t* font, unsigned long glyph, cairo_t* cr,
                                               cairo_text_extents_t* extents) {
        const auto* stencils = static_cast<const MarkerStencils*>(
            cairo_font_face_get_user_data(cairo_scaled_font_get_font_face(font), &kMarkerStencilsKey));
        if (stencils == nullptr || glyph >= stencils->size()) return CAIRO_STATUS_SUCCESS;
        const MarkerLetter& letter = (*stencils)[glyph];
        cairo_surface_t* stencil = letter.stencil.get();
        const int w = cairo_image_surface_get_width(stencil), h = cairo_image_surface_get_height(stencil);
        cairo_scale(cr, letter.width / w, letter.width / w);
        cairo_mask_surface(cr, stencil, 0, 0);
        // Its box given, not measured from the drawing (cairo finds no ink in a mask).
        *extents = cairo_text_extents_t{0.0, 0.0, letter.width, letter.width * h / w, letter.width, 0.0};
        return CAIRO_STATUS_SUCCESS;
    }
    // The font's size, which cairo takes for the reach of every letter from where it is placed.
    static cairo_status_t prv_MarkerFontSize(cairo_scaled_font_t*, cairo_t*, cairo_font_extents_t* extents) {
        constexpr double reach = kMaxLetterHeight * kMaxLetterWidth;
        *extents = cairo_font_extents_t{0.0, reach, reach, reach, 0.0};
        return CAIRO_STATUS_SUCCESS;
    }
    // The picture's letter in the marker font, when it is of one colour with each
    // pixel wholly seen or wholly clear; its colour goes with it.
    void prv_MakeMarkerLetter(Picture& picture) {
        auto* surface = static_cast<cairo_surface_t*>(picture.image.GetNativeBitmap());
        if (surface == nullptr || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE ||
            cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32) {
            return;
        }
        cairo_surface_flush(surface);
        const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        if (data == nullptr || w <= 0 || h <= 0 || h > kMaxLetterHeight * w) return;
        std::shared_ptr<cairo_surface_t> stencil(cairo_image_surface_create(CAIRO_FORMAT_A8, w, h),
                                                 cairo_surface_destroy);
        if (cairo_surface_status(stencil.get()) != CAIRO_STATUS_SUCCESS) return;
        cairo_surface_flush(stencil.get());
        unsigned char* out = cairo_image_surface_get_data(stencil.get());
        const int outStride = cairo_image_surface_get_stride(stencil.get());
        bool seen = false;
        uint32_t colour = 0;
        for (int row = 0; row < h; ++row) {
            for (int column = 0; column < w; ++column) {
                uint32_t pixel = 0;
                std::memcpy(&pixel, data + size_t(row) * size_t(stride) + size_t(column) * 4, sizeof pixel);
                const uint32_t alpha = pixel >> 24;
                if (alpha != 0 && alpha != 255) return;
                if (alpha == 255) {
                    if (seen && pixel != colour) return;
                    seen = true;
                    colour = pixel;
                }
                out[size_t(row) * size_t(outStride) + size_t(column)] = static_cast<unsigned char>(alpha);
            }
        }
        cairo_surface_mark_dirty(stencil.get());
        if (!seen) return;
        if (_markerFont == nullptr) {
            _markerFont = cairo_user_font_face_create();
            cairo_user_font_face_set_init_func(_markerFont, &PdfDCImpl::prv_MarkerFontSize);
            cairo_user_font_face_set_render_glyph_func(_markerFont, &PdfDCImpl::prv_DrawMarkerLetter);
            auto* stencils = new MarkerStencils;
            if (cairo_font_face_set_user_data(_markerFont, &kMarkerStencilsKey, stencils, [](void* p) {
                    delete static_cast<MarkerStencils*>(p);
                }) != CAIRO_STATUS_SUCCESS) {
                delete stencils;
                cairo_font_face_destroy(_markerFont);
                _markerFont = nullptr;
                return;
            }
        }
        auto* stencils =
            static_cast<MarkerStencils*>(cairo_font_face_get_user_data(_markerFont, &kMarkerStencilsKey));
        picture.glyph = int(stencils->size());
        picture.pixelsWide = w;
        stencils->push_back(MarkerLetter{stencil, 1.0});
        picture.red = ((colour >> 16) & 0xff) / 255.0;
        picture.green = ((colour >> 8) & 0xff) / 255.0;
        picture.blue = (colour & 0xff) / 255.0;
    }

    // The letter of the marker font drawing the picture of the given letter at the given width.
    int prv_MarkerLetter(int glyph, double width) {
        if (width == 1.0) return glyph;
        auto known = _markerWidths.find(std::make_pair(glyph, width));
        if (known != _markerWidths.end()) return known->second;
        auto* stencils =
            static_cast<MarkerStencils*>(cairo_font_face_get_user_data(_markerFont, &kMarkerStencilsKey));
        const int letter = int(stencils->size());
        stencils->push_back(MarkerLetter{(*stencils)[size_t(glyph)].stencil, width});
        _markerWidths.emplace(std::make_pair(glyph, width), letter);
        return letter;
    }

    // The box on the page of a rectangle at the context's present transformation.
    PageBox prv_PageBox(double x, double y, double w, double h) const {
        if (_cr == nullptr) return PageBox();
        cairo_matrix_t m;
        cairo_get_matrix(_cr, &m);
        return prv_PageBox(x, y, w, h, m);
    }
    // The same under the transformation m.
    static PageBox prv_PageBox(double x, double y, double w, double h, const cairo_matrix_t& m) {
        PageBox box;
        for (const auto& [px, py] : {std::make_pair(x, y), std::make_pair(x + w, y), std::make_pair(x, y + h),
                                     std::make_pair(x + w, y + h)}) {
            double dx = px, dy = py;
            cairo_matrix_transform_point(&m, &dx, &dy);
            box.Add(dx, dy);
        }
        box.Grow(kShadeMargin);
        return box;
    }

    void prv_NewContext() {
        cairo_t* cr = cairo_create(_surface);
        // The page is measured in 96-to-the-inch pixels; a PDF unit is a point.
        // A recording is drawn in the units it is placed in.
        if (!_recording) cairo_scale(cr, kPointsPerPixel, kPointsPerPixel);
        cairo_get_matrix(cr, &_contextMatrix);
        if (_fontOptions != nullptr) cairo_set_font_options(cr, _fontOptions.get());
        _clipKnown = false;
        wxGraphicsContext* gc = wxGraphicsRenderer::GetCairoRenderer()->CreateContextFromNativeContext(cr);
        // The graphics context holds its own reference.
        if (_cr != nullptr) cairo_destroy(_cr);
        _cr = cr;
        SetGraphicsContext(gc);
    }
    void prv_Release() {
        prv_ForgetKept();
        SetGraphicsContext(nullptr);
        if (_cr != nullptr) {
            cairo_destroy(_cr);
            _cr = nullptr;
        }
        if (_surface != nullptr) {
            cairo_surface_destroy(_surface);
            _surface = nullptr;
        }
        if (_markerFont != nullptr) {
            cairo_font_face_destroy(_markerFont);
            _markerFont = nullptr;
        }
        if (_lineFont != nullptr) {
            cairo_font_face_destroy(_lineFont);
            _lineFont = nullptr;
        }
        _lineLetters.clear();
        _markerWidths.clear();
        _pictures.clear();
        _shared.clear();
        _extents.clear();
        _layouts.clear();
        _lastLayout = nullptr;
        _pangoContexts.clear();
        _fontIds.clear();
        _descriptionIds.clear();
        _checkedFonts.clear();
    }
    // The document's image of the bitmap; the bitmap is kept with it, so its data
    // stays the same while the document is written.
    const Picture& prv_Picture(wxGraphicsContext& gc, const wxBitmap& bitmap, bool useMask) {
        const bool masked = useMask && bitmap.GetMask() != nullptr;
        const auto key = std::make_pair(static_cast<const void*>(bitmap.GetRefData()), masked);
        auto found = _pictures.find(key);
        if (found == _pictures.end()) {
            wxBitmap kept(bitmap);
            wxBitmap drawn(bitmap);
            if (!masked && drawn.GetMask() != nullptr) drawn.SetMask(nullptr);
            found = _pictures.emplace(key, Picture{kept, gc.GetRenderer()->CreateBitmap(drawn)}).first;
            prv_MakeMarkerLetter(found->second);
            prv_MarkSeeThrough(static_cast<cairo_surface_t*>(found->second.image.GetNativeBitmap()));
        }
        return found->second;
    }
    // Cairo's PDF writer reads every pixel of a picture with an alpha channel,
    // each time the picture is placed, to learn whether its pixels are only
    // wholly seen or wholly clear; it stops at the first pixel partly seen
    // through. A marker, clear around its shape, is read whole for every
    // performer on every page. Its first pixel is made partly seen through
    // (one step of 255 from what it was), so that the reading stops there; one
    // step of 255 does not show in print.
    static void prv_MarkSeeThrough(cairo_surface_t* surface) {
        if (surface == nullptr || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE ||
            cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32 ||
            cairo_image_surface_get_width(surface) <= 0 || cairo_image_surface_get_height(surface) <= 0) {
            return;
        }
        cairo_surface_flush(surface);
        unsigned char* data = cairo_image_surface_get_data(surface);
        if (data == nullptr) return;
        uint32_t pixel = 0;
        std::memcpy(&pixel, data, sizeof pixel);
        const uint32_t alpha = pixel >> 24;
        if (alpha == 0) {
            pixel = 1u << 24;  // clear becomes one step of black: premultiplied, its colour is 0
        } else if (alpha == 255) {
            // Premultiplied: the colour steps down with the alpha.
            const auto down = [](uint32_t c) { return c * 254 / 255; };
            pixel = (254u << 24) | (down((pixel >> 16) & 0xff) << 16) | (down((pixel >> 8) & 0xff) << 8) |
                    down(pixel & 0xff);
        } else {
            return;
        }
        std::memcpy(data, &pixel, sizeof pixel);
        cairo_surface_mark_dirty(surface);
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
        const LayoutEntry* upright = nullptr;
        if (!rotated) {
            upright = prv_Layout(font, text);
            if (upright != nullptr) {
                w = upright->size[0];
                h = upright->size[1];
            } else {
                DoGetTextExtent(text, &w, &h);
            }
        }
        cairo_save(_cr);
        if (rotated) {
            cairo_translate(_cr, x, y);
            cairo_rotate(_cr, -angle * M_PI / 180.0);
        }
        const LayoutEntry* entry = upright != nullptr ? upright : prv_Layout(font, text);
        if (entry == nullptr) {
            cairo_restore(_cr);
            return false;
        }
        // Where the text's ink and box lie on the page.
        const double ox = rotated ? 0 : x, oy = rotated ? 0 : y;
        const PangoRectangle& ink = entry->ink;
        const PageBox box = prv_PageBox(ox + double(ink.x) / PANGO_SCALE, oy + double(ink.y) / PANGO_SCALE,
                                        double(ink.width) / PANGO_SCALE, double(ink.height) / PANGO_SCALE);
        const wxColour colour = GetTextForeground();
        if (!rotated) {
            // Kept under the lines kept so far, over the markers.
            cairo_restore(_cr);
            KeptText kept{GObjectRef<PangoLayout>(PANGO_LAYOUT(g_object_ref(entry->layout.get()))), {}, double(x),
                          double(y), {colour.Red() / 255.0, colour.Green() / 255.0, colour.Blue() / 255.0,
                                      colour.Alpha() / 255.0}, entry->run};
            cairo_get_matrix(_cr, &kept.matrix);
            const PangoRectangle& inkOnly = entry->inkOnly;
            const PageBox shown =
                prv_PageBox(x + double(inkOnly.x) / PANGO_SCALE, y + double(inkOnly.y) / PANGO_SCALE,
                            double(inkOnly.width) / PANGO_SCALE, double(inkOnly.height) / PANGO_SCALE);
            if (!prv_Hidden(shown)) prv_KeepIn(box, kTextsLayer).texts.push_back(std::move(kept));
            CalcBoundingBox(x, y);
            CalcBoundingBox(x + w, y + h);
            return true;
        }
        prv_FlushKeptUnder(box);
        cairo_set_source_rgba(_cr, colour.Red() / 255.0, colour.Green() / 255.0, colour.Blue() / 255.0,
                              colour.Alpha() / 255.0);
        cairo_move_to(_cr, 0, 0);
        pango_cairo_show_layout(_cr, entry->layout.get());
        cairo_restore(_cr);
        return true;
    }

    // The document's layout of the text in the font at the context's present
    // scale and turn, with its extent; null while text goes the toolkit's way.
    const LayoutEntry* prv_Layout(const wxFont& font, const wxString& text) const {
        if (_cr == nullptr || !_textThroughLayouts) return nullptr;
        cairo_matrix_t m;
        cairo_get_matrix(_cr, &m);
        const Turn turn{m.xx, m.yx, m.xy, m.yy};
        // A label is measured, then drawn: the second look-up is the one before.
        if (_lastLayout != nullptr && _lastFont == font.GetRefData() && _lastTurn == turn && _lastText == text) {
            return _lastLayout;
        }
        const LayoutEntry* entry = prv_FindLayout(font, text, turn);
        _lastLayout = entry;
        if (entry != nullptr) {
            _lastFont = font.GetRefData();
            _lastTurn = turn;
            _lastText = text;
        }
        return entry;
    }
    const LayoutEntry* prv_FindLayout(const wxFont& font, const wxString& text, const Turn& turn) const {
        const int fontId = prv_FontId(font);
        LayoutKey key{fontId, text, turn};
        auto found = _layouts.find(key);
        if (found != _layouts.end()) return &found->second;
        if (_layouts.size() >= kMaxLayouts) {
            _layouts.clear();
            _lastLayout = nullptr;
        }
        // Laid out as the graphics context lays out its text: a context for
        // this scale and turn, the font's description, its underline and
        // strike-through.
        auto context = _pangoContexts.find(turn);
        if (context == _pangoContexts.end()) {
            context = _pangoContexts.emplace(turn, GObjectRef<PangoContext>(pango_cairo_create_context(_cr))).first;
        }
        LayoutEntry entry{GObjectRef<PangoLayout>(pango_layout_new(context->second.get())), {0, 0, 0, 0}, {}, {}, nullptr};
        PangoLayout* layout = entry.layout.get();
        pango_layout_set_font_description(layout, font.GetNativeFontInfo()->description);
        const wxScopedCharBuffer utf8 = text.utf8_str();
        pango_layout_set_text(layout, utf8.data(), int(utf8.length()));
        font.GTKSetPangoAttrs(layout);
        // The extent as the toolkit gives it: the layout's size in whole pixels,
        // the descent below the first line's baseline.
        int w = 0, h = 0;
        pango_layout_get_pixel_size(layout, &w, &h);
        {
            PangoRectangle ink, logical;
            pango_layout_get_extents(layout, &ink, &logical);
            const int left = std::min(ink.x, logical.x), top = std::min(ink.y, logical.y);
            const int right = std::max(ink.x + ink.width, logical.x + logical.width);
            const int bottom = std::max(ink.y + ink.height, logical.y + logical.height);
            entry.ink = PangoRectangle{left, top, right - left, bottom - top};
            entry.inkOnly = ink;
        }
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
        entry.run = prv_GlyphRun(layout);
        return &_layouts.emplace(std::move(key), std::move(entry)).first->second;
    }

    // The layout's glyphs where Pango's own drawing puts them (a line at its
    // logical left and baseline, each run after the one before, each glyph
    // after the widths before it plus its offset), for a layout of one line in
    // one font, left to right, whose glyphs all exist and which carries nothing
    // Pango draws besides its glyphs; null for any other layout.
    static std::shared_ptr<const GlyphRun> prv_GlyphRun(PangoLayout* layout) {
        if (pango_layout_get_line_count(layout) != 1) return nullptr;
        PangoLayoutIter* iter = pango_layout_get_iter(layout);
        PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter);
        PangoRectangle logical;
        pango_layout_iter_get_line_extents(iter, nullptr, &logical);
        const int baseline = pango_layout_iter_get_baseline(iter);
        pango_layout_iter_free(iter);
        if (line == nullptr || line->runs == nullptr) return nullptr;
        const char* text = pango_layout_get_text(layout);
        auto run = std::make_shared<GlyphRun>();
        int lineX = logical.x;
        for (GSList* item = line->runs; item != nullptr; item = item->next) {
            auto* glyphItem = static_cast<PangoGlyphItem*>(item->data);
            const PangoItem* piece = glyphItem->item;
            const PangoGlyphString* glyphs = glyphItem->glyphs;
            if (piece->analysis.extra_attrs != nullptr || (piece->analysis.level & 1) != 0 ||
                piece->analysis.font == nullptr || glyphs->num_glyphs <= 0) {
                return nullptr;
            }
            cairo_scaled_font_t* font = pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(piece->analysis.font));
            if (font == nullptr || cairo_scaled_font_status(font) != CAIRO_STATUS_SUCCESS) return nullptr;
            if (run->font == nullptr) {
                run->font.reset(cairo_scaled_font_reference(font), cairo_scaled_font_destroy);
            } else if (run->font.get() != font) {
                return nullptr;
            }
            const double baseX = double(lineX) / PANGO_SCALE;
            const double baseY = double(baseline) / PANGO_SCALE;
            int position = 0;
            for (int i = 0; i < glyphs->num_glyphs; ++i) {
                const PangoGlyphInfo& glyph = glyphs->glyphs[i];
                if (glyph.glyph == PANGO_GLYPH_EMPTY || (glyph.glyph & PANGO_GLYPH_UNKNOWN_FLAG) != 0) return nullptr;
                run->glyphs.push_back(cairo_glyph_t{glyph.glyph,
                                                    double(position + glyph.geometry.x_offset) / PANGO_SCALE,
                                                    double(glyph.geometry.y_offset) / PANGO_SCALE});
                run->starts.emplace_back(baseX, baseY);
                position += glyph.geometry.width;
            }
            // Each cluster: the characters it stands for and its glyphs, in order.
            PangoGlyphItemIter cluster;
            for (gboolean more = pango_glyph_item_iter_init_start(&cluster, glyphItem, text); more;
                 more = pango_glyph_item_iter_next_cluster(&cluster)) {
                run->clusters.push_back(cairo_text_cluster_t{cluster.end_index - cluster.start_index,
                                                             cluster.end_glyph - cluster.start_glyph});
            }
            run->utf8.append(text + piece->offset, size_t(piece->length));
            lineX += position;
        }
        return run;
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
    // The document until it is whole, beside the file it replaces (the target, or the file it links to).
    std::unique_ptr<cdz::files::TemporaryFile> _partial;
    wxString _error;
    wxRealPoint _millimetres;
    double _widthPt = 0;
    double _heightPt = 0;
    cairo_surface_t* _surface = nullptr;
    cairo_t* _cr = nullptr;
    // The context's transformation when the graphics context took it.
    cairo_matrix_t _contextMatrix{1, 0, 0, 1, 0, 0};
    bool _ended = false;
    bool _recording = false;
    // A recording's font options, the document's.
    std::unique_ptr<cairo_font_options_t, decltype(&cairo_font_options_destroy)> _fontOptions{
        nullptr, cairo_font_options_destroy};
    double _reachTolerance = kReachTolerance;
    // The document's shared drawings by key.
    struct SharedDrawing {
        std::shared_ptr<cairo_surface_t> recording;  // exact, unbounded
        cairo_rectangle_t ink{0, 0, 0, 0};           // its exact bounds
        // Cut to the part of ink its first page showed, with cheaper measured strokes.
        std::shared_ptr<cairo_surface_t> placed;
        cairo_rectangle_t shown{0, 0, 0, 0};
        // The DC's state as the drawing left it, which each placing leaves too.
        wxFont font;
        wxPen pen;
        wxBrush brush;
        wxColour text;
        int backgroundMode = wxBRUSHSTYLE_TRANSPARENT;
    };
    std::map<wxString, SharedDrawing> _shared;
    std::vector<cairo_glyph_t> _runGlyphs;
    std::string _runText;
    std::vector<cairo_text_cluster_t> _runClusters;
    std::vector<Tier> _tiers;
    size_t _tiersKept = 0;  // tiers in use, from the first
    // Where each kept shape lies, in its layer and tier.
    struct KeptBox {
        PageBox box;
        int layer;
        int tier;
    };
    std::vector<KeptBox> _keptBoxes;
    // The present clip's bounds on the page, while known.
    PageBox _clip;
    bool _clipKnown = false;
    // The page in square cells, each with the kept shapes that reach into it;
    // a cell of an older generation holds none.
    static constexpr double kCellPoints = 16.0;
    struct GridCell {
        unsigned generation = 0;
        std::vector<int> shapes;
    };
    std::vector<GridCell> _grid;
    int _gridWide = 0, _gridHigh = 0;
    unsigned _gridGeneration = 1;
    // The stencils of the marker font's letters, held by the font face.
    struct MarkerLetter {
        std::shared_ptr<cairo_surface_t> stencil;
        double width;  // in the font's units
    };
    using MarkerStencils = std::vector<MarkerLetter>;
    // The letters of the marker font by picture and width, beside those one unit wide.
    std::map<std::pair<int, double>, int> _markerWidths;
    // The marker font's size, in points, before it is halved or doubled to a picture's width.
    static constexpr double kMarkerFontSize = 6.0;
    // The widest letter, in the font's units.
    static constexpr double kMaxLetterWidth = 1.5;
    static inline cairo_user_data_key_t kMarkerStencilsKey;
    // The tallest marker the font holds, in its widths.
    static constexpr double kMaxLetterHeight = 16.0;
    cairo_font_face_t* _markerFont = nullptr;
    // A line of two points as the line font holds it: from its first point, in page points.
    struct LineShape {
        double dx, dy, halfWidth;
        cairo_line_cap_t cap;
        bool operator<(const LineShape& o) const {
            return std::tie(dx, dy, halfWidth, cap) < std::tie(o.dx, o.dy, o.halfWidth, o.cap);
        }
    };
    using LineShapes = std::vector<LineShape>;
    static inline cairo_user_data_key_t kLineShapesKey;
    // The line font's size in points, and the farthest its letters reach, in its units.
    static constexpr double kLineFontSize = 8.0;
    static constexpr double kLineFontReach = 16.0;
    cairo_font_face_t* _lineFont = nullptr;
    std::map<LineShape, int> _lineLetters;
    std::map<std::pair<const void*, bool>, Picture> _pictures;
    using TextKey = std::tuple<int, wxString, double, double>;
    struct Extent {
        wxCoord size[4];  // width, height, descent, external leading
    };
    mutable std::map<TextKey, Extent> _extents;

    // Beyond this many layouts the document starts its collection afresh: a
    // dot sheet's rows are mostly its own, and would otherwise all be kept.
    static constexpr size_t kMaxLayouts = 4096;
    mutable std::unordered_map<LayoutKey, LayoutEntry, LayoutKeyHash> _layouts;
    // The layout last looked up, for its font (kept in _fontIds), turn and text.
    mutable const LayoutEntry* _lastLayout = nullptr;
    mutable const void* _lastFont = nullptr;
    mutable Turn _lastTurn{};
    mutable wxString _lastText;
    mutable std::map<Turn, GObjectRef<PangoContext>> _pangoContexts;
    mutable std::map<const void*, std::pair<wxFont, int>> _fontIds;
    mutable std::map<wxString, int> _descriptionIds;
    mutable std::set<int> _checkedFonts;
    mutable bool _textThroughLayouts = true;
};

// The DC that draws a shared drawing into its recording.
class SharedDrawingDC : public wxDC {
public:
    SharedDrawingDC(cairo_surface_t* recording, cairo_surface_t* document, double widthPt, double heightPt,
                    double reachTolerance)
        : wxDC(new PdfDCImpl(this, recording, document, widthPt, heightPt, reachTolerance)) {}
};

cairo_rectangle_t PdfDCImpl::prv_ClipBounds() const {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    cairo_clip_extents(_cr, &x1, &y1, &x2, &y2);
    return cairo_rectangle_t{x1, y1, x2 - x1, y2 - y1};
}

cairo_rectangle_t PdfDCImpl::prv_Meet(const cairo_rectangle_t& a, const cairo_rectangle_t& b) {
    const double left = std::max(a.x, b.x);
    const double top = std::max(a.y, b.y);
    const double right = std::min(a.x + a.width, b.x + b.width);
    const double bottom = std::min(a.y + a.height, b.y + b.height);
    return cairo_rectangle_t{left, top, std::max(0.0, right - left), std::max(0.0, bottom - top)};
}

void PdfDCImpl::DrawShared(const wxString& key, const std::function<void(wxDC&)>& draw) {
    if (_cr == nullptr || _recording) {
        draw(*GetOwner());
        return;
    }
    prv_FlushKept();
    auto found = _shared.find(key);
    if (found == _shared.end()) {
        const auto record = [this, &draw](const cairo_rectangle_t* bounds, double reachTolerance,
                                          SharedDrawing& shared) {
            shared.recording.reset(cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, bounds),
                                   cairo_surface_destroy);
            {
                SharedDrawingDC dc(shared.recording.get(), _surface, _widthPt, _heightPt, reachTolerance);
                dc.SetFont(GetFont());
                dc.SetPen(GetPen());
                dc.SetBrush(GetBrush());
                dc.SetTextForeground(GetTextForeground());
                dc.SetBackgroundMode(GetBackgroundMode());
                draw(dc);
                shared.font = dc.GetFont();
                shared.pen = dc.GetPen();
                shared.brush = dc.GetBrush();
                shared.text = dc.GetTextForeground();
                shared.backgroundMode = dc.GetBackgroundMode();
            }
            return cairo_surface_status(shared.recording.get()) == CAIRO_STATUS_SUCCESS;
        };
        // Drawn first to find its exact bounds, then again with the pages' cheaper check of
        // each stroke's reach, into a recording cut to the part of those bounds this page
        // shows: the document holds only what its pages show.
        SharedDrawing shared;
        if (!record(nullptr, kReachTolerance, shared)) {
            draw(*GetOwner());
            return;
        }
        cairo_recording_surface_ink_extents(shared.recording.get(), &shared.ink.x, &shared.ink.y,
                                            &shared.ink.width, &shared.ink.height);
        const cairo_rectangle_t shown = prv_Meet(shared.ink, prv_ClipBounds());
        if (shown.width > 0 && shown.height > 0) {
            SharedDrawing placed;
            if (record(&shown, kPlacedTolerance, placed)) {
                shared.placed = std::move(placed.recording);
                shared.shown = shown;
            }
        }
        found = _shared.emplace(key, std::move(shared)).first;
    }
    // Placed at the present scale and origin, inside the present clip; from the exact
    // recording where this page shows more of it than the cut one holds.
    const SharedDrawing& shared = found->second;
    const cairo_rectangle_t shown = prv_Meet(shared.ink, prv_ClipBounds());
    const bool cutHolds = shared.placed != nullptr && shown.x >= shared.shown.x && shown.y >= shared.shown.y &&
                          shown.x + shown.width <= shared.shown.x + shared.shown.width &&
                          shown.y + shown.height <= shared.shown.y + shared.shown.height;
    cairo_save(_cr);
    cairo_set_source_surface(_cr, cutHolds ? shared.placed.get() : shared.recording.get(), 0, 0);
    cairo_paint(_cr);
    cairo_restore(_cr);
    if (shared.font.IsOk()) SetFont(shared.font);
    SetPen(shared.pen);
    SetBrush(shared.brush);
    SetTextForeground(shared.text);
    SetBackgroundMode(shared.backgroundMode);
}

}  // namespace

PdfDC::PdfDC(const wxPrintData& printData) : wxDC(new PdfDCImpl(this, printData)) {}

PdfDC::~PdfDC() = default;

const wxString& PdfDC::GetFileName() const { return static_cast<const PdfDCImpl*>(GetImpl())->GetTarget(); }

wxString PdfDC::GetError() const { return static_cast<const PdfDCImpl*>(GetImpl())->GetError(); }

bool PdfDC::KeepsTextLayouts() const { return static_cast<const PdfDCImpl*>(GetImpl())->KeepsTextLayouts(); }

void PdfDC::DrawShared(const wxString& key, const std::function<void(wxDC&)>& draw) {
    static_cast<PdfDCImpl*>(GetImpl())->DrawShared(key, draw);
}

void PdfDC::DrawPictureAt(const wxBitmap& picture, const wxPoint& device, double share) {
    static_cast<PdfDCImpl*>(GetImpl())->DrawPictureAt(picture, device, share);
}

void PdfDC::Discard() { static_cast<PdfDCImpl*>(GetImpl())->Discard(); }
