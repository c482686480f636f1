/*
 * Draws a control from per-state images and turns mouse events into hover, press and click. Mouse
 * handling only changes _over and _pressed and asks for a repaint; painting then has
 * prv_ShownState pick a state, prv_Available replace it where it has no image, and prv_Scaled
 * supply the bitmap. Scaled bitmaps, the scaled shape and the greyed on image are caches built on
 * demand in const methods, so code that changes an image, the shape or the fill mode must drop the
 * ones that depend on it.
 */
#include "widgets/wxSkinWindow.h"

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/settings.h>

#include <algorithm>
#include <vector>

namespace {

// Pixels that cannot be seen keep a colour of their own (a GIF's mask colour, or
// black), which a stretch blends into the visible edge. Before stretching they take
// the colour of their visible neighbours, as far as the stretch reaches.
wxImage PreparedForScaling(const wxImage& image) {
    wxImage source = image.Copy();
    // InitAlpha turns the mask into an alpha channel, so both kinds of transparency are handled
    // alike below.
    if (source.HasMask()) {
        source.InitAlpha();
    }
    if (!source.HasAlpha()) {
        return source;
    }
    const int width = source.GetWidth();
    const int height = source.GetHeight();
    unsigned char* rgb = source.GetData();
    const unsigned char* alpha = source.GetAlpha();
    std::vector<char> known(static_cast<size_t>(width) * height);
    // A pixel is known when its colour may be used for blending; at first these are the ones not
    // fully transparent.
    for (size_t i = 0; i < known.size(); ++i) known[i] = alpha[i] != 0;
    // Each pass carries the colour one pixel further out, so two passes fill a rim two pixels
    // wide. Alpha is left alone, so the filled pixels stay invisible.
    for (int pass = 0; pass < 2; ++pass) {
        // Newly filled pixels are marked in a copy, so they do not feed their neighbours until the
        // next pass; otherwise colour would smear along the scan direction.
        std::vector<char> next = known;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const size_t at = static_cast<size_t>(y) * width + x;
                if (known[at]) continue;
                int sum[3] = {0, 0, 0};
                int found = 0;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
                        const size_t near = static_cast<size_t>(ny) * width + nx;
                        if (!known[near]) continue;
                        for (int c = 0; c < 3; ++c) sum[c] += rgb[3 * near + c];
                        ++found;
                    }
                }
                if (found > 0) {
                    // Averages the known neighbours, up to eight: reds of 200, 100 and 90 give
                    // 130.
                    for (int c = 0; c < 3; ++c) rgb[3 * at + c] = static_cast<unsigned char>(sum[c] / found);
                    next[at] = 1;
                }
            }
        }
        known.swap(next);
    }
    return source;
}

}  // namespace

wxSkinWindow::wxSkinWindow(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos,
                           const wxSize& size, long style, const wxString& name)
    : wxControl(parent, id, pos, size, style | wxBORDER_NONE | wxTRANSPARENT_WINDOW, wxDefaultValidator, name) {
    SetLabel(label);
    // Nothing is erased: the parent shows through the images' transparent parts.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &wxSkinWindow::OnPaint, this);
    Bind(wxEVT_ERASE_BACKGROUND, [](wxEraseEvent&) {});
    Bind(wxEVT_LEFT_DOWN, &wxSkinWindow::OnMouse, this);
    Bind(wxEVT_LEFT_DCLICK, &wxSkinWindow::OnMouse, this);
    Bind(wxEVT_LEFT_UP, &wxSkinWindow::OnMouse, this);
    Bind(wxEVT_MOTION, &wxSkinWindow::OnMouse, this);
    Bind(wxEVT_ENTER_WINDOW, &wxSkinWindow::OnMouse, this);
    Bind(wxEVT_LEAVE_WINDOW, &wxSkinWindow::OnMouse, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &wxSkinWindow::OnCaptureLost, this);
    Bind(wxEVT_SIZE, &wxSkinWindow::OnSize, this);
}

wxSkinWindow::~wxSkinWindow() {
    // wxWidgets requires a window to give up the mouse capture before it is destroyed.
    if (HasCapture()) {
        ReleaseMouse();
    }
}

void wxSkinWindow::prv_SetImage(State state, const wxImage& image) {
    _images[state] = image;
    _scaled[state] = wxNullBitmap;
    // The greyed on image is derived from the pressed one, so it is dropped here and GetStateImage
    // makes it anew when asked.
    if (state == kPressed) {
        _images[kDisabledOn] = wxImage();
        _scaled[kDisabledOn] = wxNullBitmap;
    }
    // The best size is that of the normal image, so the cached one no longer holds.
    if (state == kNormal) {
        InvalidateBestSize();
    }
    Refresh(false);
}

void wxSkinWindow::SetNormalState(const wxImage& image) { prv_SetImage(kNormal, image); }
void wxSkinWindow::SetPressedState(const wxImage& image) { prv_SetImage(kPressed, image); }
void wxSkinWindow::SetOverState(const wxImage& image) { prv_SetImage(kOver, image); }
void wxSkinWindow::SetDisabledState(const wxImage& image) { prv_SetImage(kDisabled, image); }

void wxSkinWindow::SetShape(const wxImage& image) {
    // An invalid image removes the shape, after which the whole client area counts as inside.
    _shape = image.IsOk() ? image.Copy() : wxImage();
    if (_shape.IsOk() && _shape.HasAlpha()) {
        _shape.ConvertAlphaToMask(128);
    }
    _scaledShape = wxImage();
}

void wxSkinWindow::SetScaleFill(bool fill) {
    _scaleFill = fill;
    // Both the bitmaps and the shape were built for the former fill mode.
    for (wxBitmap& bitmap : _scaled) bitmap = wxNullBitmap;
    _scaledShape = wxImage();
    Refresh(false);
}

bool wxSkinWindow::IsInShape(const wxPoint& point) const {
    const wxSize size = GetClientSize();
    if (point.x < 0 || point.y < 0 || point.x >= size.x || point.y >= size.y) {
        return false;
    }
    if (!_shape.IsOk() || !_shape.HasMask()) {
        return true;
    }
    if (!_scaledShape.IsOk()) {
        // Built on first use after a change or resize. Scale's default quality picks whole pixels
        // without blending, so the mask colour survives exactly. The bounds check above also rules
        // out an empty size, which wxImage cannot scale to.
        _scaledShape = _scaleFill && size != _shape.GetSize() ? _shape.Scale(size.x, size.y) : _shape;
    }
    // A shape at its natural size may be smaller than the window: with one 20 pixels wide, a point
    // at x = 30 is outside.
    if (point.x >= _scaledShape.GetWidth() || point.y >= _scaledShape.GetHeight()) {
        return false;
    }
    return !_scaledShape.IsTransparent(point.x, point.y);
}

wxSkinWindow::State wxSkinWindow::prv_ShownState() const {
    if (!IsEnabled()) return kDisabled;
    // While the button is held, moving off the shape shows the normal image, and moving back shows
    // the pressed one again.
    if (_pressed && _over) return kPressed;
    if (_over) return kOver;
    return kNormal;
}

const wxImage& wxSkinWindow::GetShownImage() const {
    // A missing state falls back to the normal image.
    return _images[prv_Available(prv_ShownState())];
}

const wxImage& wxSkinWindow::GetStateImage(State state) const {
    // Made once and kept until the pressed image is replaced.
    if (state == kDisabledOn && !_images[kDisabledOn].IsOk() && _images[kPressed].IsOk()) {
        _images[kDisabledOn] = _images[kPressed].ConvertToDisabled();
    }
    return _images[state];
}

wxSkinWindow::State wxSkinWindow::prv_Available(State state) const {
    // Falls back in two steps, from disabled-on to disabled and then to normal. The normal image
    // may itself be missing, so callers still have to check the result.
    if (state == kDisabledOn && !GetStateImage(kDisabledOn).IsOk()) {
        state = kDisabled;
    }
    return _images[state].IsOk() ? state : kNormal;
}

const wxBitmap& wxSkinWindow::prv_Scaled(State state) const {
    // Resolved first, so states that fall back to the normal image share its cache slot instead of
    // each holding a copy.
    state = prv_Available(state);
    const wxSize size = GetClientSize();
    wxBitmap& cached = _scaled[state];
    const wxImage& image = _images[state];
    if (image.IsOk() && size.x > 0 && size.y > 0) {
        const wxSize wanted = _scaleFill ? size : image.GetSize();
        // Comparing sizes here is what notices a resize; OnSize does not drop these bitmaps.
        if (!cached.IsOk() || cached.GetSize() != wanted) {
            if (wanted == image.GetSize()) {
                cached = wxBitmap(image);
            } else {
                // A mask colour would bleed into the edges when blended: scale an alpha channel instead.
                cached = wxBitmap(PreparedForScaling(image).Scale(wanted.x, wanted.y, wxIMAGE_QUALITY_BILINEAR));
            }
        }
    }
    return cached;
}

wxSize wxSkinWindow::DoGetBestSize() const {
    if (_images[kNormal].IsOk()) {
        return _images[kNormal].GetSize();
    }
    return wxSize(16, 16);
}

bool wxSkinWindow::Enable(bool enable) {
    const bool changed = wxControl::Enable(enable);
    // OnMouse ignores events while the window is disabled, so a press under way would never be
    // ended there; its state and the capture are dropped now.
    if (!enable) {
        _over = false;
        _pressed = false;
        if (HasCapture()) {
            ReleaseMouse();
        }
    }
    Refresh(false);
    return changed;
}

void wxSkinWindow::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    prv_Paint(dc);
}

void wxSkinWindow::prv_Paint(wxDC& dc) {
    const State state = prv_ShownState();
    const wxBitmap& bitmap = prv_Scaled(state);
    if (bitmap.IsOk()) {
        dc.DrawBitmap(bitmap, 0, 0, true);
    }
    const wxString label = GetLabel();
    if (!label.empty()) {
        dc.SetFont(GetFont());
        dc.SetTextForeground(IsEnabled() ? GetForegroundColour() : wxColour(150, 150, 150));
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        const wxRect place = prv_LabelRect(dc);
        // The shift follows the state asked for, not the image found, so the label moves even
        // without a pressed image. A selected radio button reports kPressed too, so its label is
        // shifted as well.
        const int shift = state == kPressed ? 1 : 0;
        dc.DrawText(label, place.x + shift, place.y + shift);
    }
}

wxRect wxSkinWindow::GetLabelRect() const {
    if (GetLabel().empty()) {
        return wxRect();
    }
    wxClientDC dc(const_cast<wxSkinWindow*>(this));
    // prv_LabelRect measures with whatever font the dc has, so it must be set first for the result
    // to match what prv_Paint draws.
    dc.SetFont(GetFont());
    return prv_LabelRect(dc);
}

wxRect wxSkinWindow::prv_LabelRect(wxDC& dc) const {
    wxCoord w = 0, h = 0;
    dc.GetMultiLineTextExtent(GetLabel(), &w, &h);
    const wxSize size = GetClientSize();
    // In a client width of 100, a 60 pixel label starts at 20, or at 30 with an inset of 30. A 140
    // pixel label would start at -20 and is held at the inset, so its beginning stays visible.
    return wxRect(std::max(_labelInset, (size.x - w) / 2), (size.y - h) / 2, w, h);
}

void wxSkinWindow::OnMouse(wxMouseEvent& event) {
    // Subclasses' own tables see every mouse event too.
    event.Skip();
    if (!IsEnabled()) {
        return;
    }
    const bool inShape = IsInShape(event.GetPosition());
    const wxEventType type = event.GetEventType();
    const bool wasOver = _over;
    const bool wasPressed = _pressed;
    if (type == wxEVT_LEAVE_WINDOW) {
        _over = false;
    } else {
        _over = inShape;
    }
    if ((type == wxEVT_LEFT_DOWN || type == wxEVT_LEFT_DCLICK) && inShape) {
        _pressed = true;
        // With the capture, the release arrives here even when the mouse has left the window.
        if (!HasCapture()) {
            CaptureMouse();
        }
    } else if (type == wxEVT_LEFT_UP) {
        if (HasCapture()) {
            ReleaseMouse();
        }
        // A click needs both ends on the shape: a press that began elsewhere, or a release off the
        // shape, does not count.
        const bool click = _pressed && inShape;
        _pressed = false;
        if (click) {
            // Repainting is requested before the click, so this method touches no member once
            // prv_OnClick has run its handlers.
            Refresh(false);
            prv_OnClick();
            return;
        }
    }
    if (wasOver != _over || wasPressed != _pressed) {
        Refresh(false);
    }
}

void wxSkinWindow::OnCaptureLost(wxMouseCaptureLostEvent&) {
    // The press is abandoned without a click, as its release may never arrive here.
    _pressed = false;
    Refresh(false);
}

void wxSkinWindow::OnSize(wxSizeEvent& event) {
    // The shape has no size check of its own in IsInShape, so a resize must drop it.
    _scaledShape = wxImage();
    Refresh(false);
    event.Skip();
}
